// Game records (.psq) in and out of the page: saving as a download, opening from a picker or a drop.
// A file is opened from the file picker or dropped on the board. Reading and writing the format is the
// engine's (readRecord, writeRecord); this only moves the text.

/// The file name for a record saved now: quintet-YYYYMMDD-HHMMSS.psq, as quintet-play names them.
export function recordFileName(date = new Date()) {
  const two = (n) => String(n).padStart(2, '0');
  const day = `${date.getFullYear()}${two(date.getMonth() + 1)}${two(date.getDate())}`;
  const time = `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  return `quintet-${day}-${time}.psq`;
}

/// Offers the record's text to the user as a downloaded file.
export function downloadRecord(text, name = recordFileName()) {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/octet-stream' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

/// The text of a chosen file, or an error when it is larger than the engine's largest record.
export async function readRecordFile(file, maxBytes = Infinity) {
  if (file.size > maxBytes) {
    return { ok: false, error: `the file has ${file.size} bytes, more than a record of a 20x20 game can have` };
  }
  try {
    return { ok: true, text: await file.text() };
  } catch (error) {
    return { ok: false, error: `the file could not be read (${error.message})` };
  }
}

/// Calls onFile(file) for a file chosen in the picker or dropped on the target.
export function listenForRecordFiles(picker, dropTarget, onFile) {
  picker.addEventListener('change', () => {
    const [file] = picker.files;
    picker.value = '';
    if (file) onFile(file);
  });
  dropTarget.addEventListener('dragover', (event) => {
    if (![...event.dataTransfer.types].includes('Files')) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    dropTarget.classList.add('dropping');
  });
  dropTarget.addEventListener('dragleave', () => dropTarget.classList.remove('dropping'));
  dropTarget.addEventListener('drop', (event) => {
    event.preventDefault();
    dropTarget.classList.remove('dropping');
    const [file] = event.dataTransfer.files;
    if (file) onFile(file);
  });
}
