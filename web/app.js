// The page's start: builds the controller, turns clicks, taps and keys into its actions, and draws.
// The controller owns the game, the views draw it, and this file only wires them to the page.

import { listenForSquares } from './board-view.js';
import { Controller } from './controller.js';
import { downloadRecord, listenForRecordFiles } from './records.js';
import { OVERLAYS } from './settings.js';
import { movesText } from './words.js';
import { fillChoices, onLayoutChange, renderPage } from './views.js';

const $ = (id) => document.getElementById(id);

const controller = new Controller({ onChange: () => redraw() });
const handlers = { onStep: (n) => controller.step(n) };
const redraw = () => {
  renderPage(controller, handlers);
  keepInView();
};

// A question that comes up is brought into view, wherever the page was scrolled; on a phone in a review,
// what scrolls under the pinned board is told its height.
const questions = ['new-version', 'link-confirm', 'offer'];
const shownBefore = new Set();
function keepInView() {
  for (const id of questions) {
    const shown = !$(id).hidden;
    if (shown && !shownBefore.has(id)) $(id).scrollIntoView({ block: 'nearest' });
    if (shown) shownBefore.add(id);
    else shownBefore.delete(id);
  }
  // Measured in a review only: a measure lays the page out, which a move's redraw need not wait for.
  const area = document.querySelector('.board-area');
  const pinned = document.body.dataset.review === 'shown' && getComputedStyle(area).position === 'sticky' ? area.offsetHeight : 0;
  document.documentElement.style.setProperty('--pinned-height', `${pinned}px`);
}

// "Review this game" and "Review game" bring the review into view: on a phone it is under the moves.
function review() {
  controller.advice.startReview();
  if (!$('review-view').hidden) $('review-view').scrollIntoView({ block: 'start' });
}

// Board keys: the arrows move the cursor once the keyboard has come to the board (Tab), until
// Escape or a click; before that they step through the moves like everywhere else on the page.
function boardKey(event) {
  const { state } = controller;
  if (event.key === 'Escape') {
    controller.setKeyboardOnBoard(false);
    return;
  }
  const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
  if (state.keyboardOnBoard && event.key in moves) {
    controller.moveCursor(...moves[event.key]);
  } else if (state.keyboardOnBoard && (event.key === 'Enter' || event.key === ' ')) {
    controller.play(state.cursor);
  } else {
    return;
  }
  event.preventDefault();
  event.stopPropagation();
}

function pageKey(event) {
  if (event.target.matches('input, select, textarea') || event.altKey || event.ctrlKey || event.metaKey) return;
  const { game } = controller.state;
  const keys = { ArrowLeft: game.shown - 1, ArrowRight: game.shown + 1, Home: 0, End: game.moves.length };
  if (!(event.key in keys)) return;
  event.preventDefault();
  controller.step(keys[event.key]);
}

function wire() {
  const board = $('board');
  listenForSquares(board, (square, { touch }) => {
    controller.state.cursor = square;
    controller.state.touch = touch;
    if (touch) controller.tap(square);
    else controller.play(square);
  });
  board.addEventListener('keydown', boardKey);
  // A pointer focuses the board too, but the cursor is for the keyboard only.
  let pointerFocus = false;
  board.addEventListener('pointerdown', () => {
    pointerFocus = true;
    if (controller.state.keyboardOnBoard) controller.setKeyboardOnBoard(false);
  });
  board.addEventListener('focus', () => {
    if (!pointerFocus) controller.setKeyboardOnBoard(true);
    pointerFocus = false;
  });
  board.addEventListener('blur', () => {
    pointerFocus = false;
    if (controller.state.keyboardOnBoard) controller.setKeyboardOnBoard(false);
  });
  document.addEventListener('keydown', pageKey);
  $('step-first').addEventListener('click', () => controller.step(0));
  $('step-back').addEventListener('click', () => controller.step(controller.state.game.shown - 1));
  $('step-forward').addEventListener('click', () => controller.step(controller.state.game.shown + 1));
  $('step-last').addEventListener('click', () => controller.step(controller.state.game.moves.length));
  $('new-game').addEventListener('click', () => controller.newGame());
  $('undo').addEventListener('click', () => controller.undo());
  $('go').addEventListener('click', () => controller.go());
  $('save').addEventListener('click', async () => {
    const text = await controller.recordText();
    if (text !== null) downloadRecord(text);
  });
  $('mode').addEventListener('change', (event) => controller.setMode(event.target.value));
  $('strength').addEventListener('change', (event) => controller.setStrength(event.target.value));
  $('pace').addEventListener('change', (event) => controller.setPace(Number(event.target.value)));
  $('show-numbers').addEventListener('change', (event) => controller.setOption('numbers', event.target.checked));
  // One overlay at a time: checking one shows it in place of the others, unchecking it shows none.
  for (const overlay of OVERLAYS) {
    $(`show-${overlay}`).addEventListener('change', (event) => controller.setOverlay(event.target.checked ? overlay : 'none'));
  }
  $('show-score-numbers').addEventListener('change', (event) => controller.setOption('scoreNumbers', event.target.checked));
  $('show-score-bar').addEventListener('change', (event) => controller.setOption('scoreBar', event.target.checked));
  $('review-game').addEventListener('click', review);
  $('hint').addEventListener('click', () => controller.advice.hint());
  $('review').addEventListener('click', review);
  $('review-cancel').addEventListener('click', () => controller.advice.cancelReview());
  listenForRecordFiles($('open-file'), board, (file) => controller.openRecord(file));
  // A link to a game: the page takes its moves and leaves its address plain again, so that a reload
  // goes on with the game as played since.
  $('game-link').addEventListener('click', (event) => {
    event.preventDefault();
    copy($('game-link').href, 'the link');
  });
  window.addEventListener('hashchange', () => openLinkOf(location.href));
  $('link-open').addEventListener('click', () => controller.answerLink(true));
  $('link-keep').addEventListener('click', () => controller.answerLink(false));
  $('new-version-reload').addEventListener('click', () => location.reload());
  $('offer-take').addEventListener('click', () => controller.answerOffer(true));
  $('offer-leave').addEventListener('click', () => controller.answerOffer(false));
  // Another tab kept a game: this tab's own is taken in as it stands there.
  window.addEventListener('storage', (event) => controller.storageChanged(event));
  $('copy-moves').addEventListener('click', () => copy(movesText(controller.state.game.moves), 'the moves'));
  document.querySelector('.engine-log').addEventListener('toggle', redraw);
  onLayoutChange(redraw);
}

function openLinkOf(address) {
  const { hash } = new URL(address, location.href);
  if (!hash.startsWith('#moves=')) return;
  history.replaceState(null, '', `${location.pathname}${location.search}`);
  controller.openLink(hash);
}

// Text on the clipboard, and in the message too (to select there where the browser allows no clipboard).
async function copy(text, what) {
  let copied = true;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    copied = false;
  }
  controller.say(`${copied ? `Copied ${what}` : `${what.charAt(0).toUpperCase()}${what.slice(1)}`}: ${text || '(no moves yet)'}`, 'info');
  redraw();
}

// The site works offline once it has loaded: a service worker keeps each build's files (sw.js). This tab
// runs its own build to its end: it tells the service worker which, and when a newer build has taken over
// it offers a reload and never swaps by itself.
const BUILD = new URL(import.meta.url).searchParams.get('build');

async function keepOffline() {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  const hello = () => workers.controller?.postMessage({ tab: BUILD ?? 'unbuilt' });
  workers.addEventListener('message', (event) => {
    // Only a build that takes over after this tab started is newer: a tab started from the server's newest
    // page may have loaded before its build's service worker took over.
    const told = event.data?.activated ?? event.data?.installed;
    if (BUILD !== null && typeof told === 'string' && told !== BUILD) controller.newVersionReady();
  });
  workers.addEventListener('controllerchange', hello);
  const registration = await workers.register('./sw.js').catch(() => null);
  if (!registration) return;
  hello();
  // A build taken in after this tab started may wait while this one's service worker is busy: it is asked
  // which build it is once it is in. Another tab's load may have installed it before this tab hears of it,
  // so one already waiting is asked too.
  const askWaiting = () => registration.waiting?.postMessage({ ask: true });
  registration.addEventListener('updatefound', () => {
    const coming = registration.installing;
    if (!coming) return askWaiting();
    coming.addEventListener('statechange', () => {
      if (coming.state === 'installed') coming.postMessage({ ask: true });
    });
  });
  // Looks for a new build now (offline, in vain), and again whenever the tab is shown.
  const look = () => {
    askWaiting();
    registration.update().catch(() => {});
  };
  look();
  document.addEventListener('visibilitychange', () => document.visibilityState === 'visible' && look());
}

fillChoices();
wire();
controller.start();
openLinkOf(location.href);
keepOffline();
