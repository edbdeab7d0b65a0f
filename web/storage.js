// The games kept in the browser's storage, each under a key of its own, shared by every tab of the page.
// A tab remembers which game is its own (in its session storage, which a reload keeps and a new tab does
// not share), writes only that game's key, and hears of the others' writes through storage events: a
// game changed in another tab is taken in, never overwritten unseen. A fresh tab offers the most recent
// game. The settings have a key of their own, written when this tab changes one. The page's first
// version kept everything under one key: it is carried over once.

import { OLD_STORAGE_KEY, checkedSettings, loadStored, store } from './settings.js';

export const SETTINGS_KEY = 'quintet-settings';
export const GAME_PREFIX = 'quintet-game-';
/// Where a tab keeps the id of its game (session storage).
export const TAB_KEY = 'quintet-tab-game';
/// The games kept at most; the oldest go first.
export const MOST_GAMES = 20;

// Well under the size a kept game may have (settings.js): one this small that was not kept whole met a full storage.
const MOST_GAME_CHARS = 1_500_000;

const gameKey = (id) => `${GAME_PREFIX}${id}`;

// What makes two kept games the same game, whatever position each tab shows.
const sameGameText = (game) => (game ? JSON.stringify({ moves: game.moves.map(({ log, ...m }) => m), names: game.names, unnamed: game.unnamed, verdict: game.verdict }) : '');

const randomId = () => `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;

// A storage that holds one text, for reading a storage event's new value as a kept game.
const oneText = (text) => ({ getItem: () => text });

export class GameStorage {
  /// `local` is shared by the tabs, `session` is this tab's own; `now` and `newId` can be given (tests).
  constructor({ local = globalThis.localStorage, session = globalThis.sessionStorage, now = () => Date.now(), newId = randomId } = {}) {
    this.local = local;
    this.session = session;
    this.now = now;
    this.newId = newId;
    this.id = null;
    this.lastText = null; // the game's text as this tab last wrote or read it
    this.lastGame = ''; // sameGameText of that game
    this.settingsText = null;
    this.reinstated = false;
  }

  #get(storage, key) {
    try {
      return storage?.getItem(key) ?? null;
    } catch {
      return null;
    }
  }

  #set(storage, key, text) {
    try {
      storage?.setItem(key, text);
      return true;
    } catch {
      return false;
    }
  }

  #remove(key) {
    try {
      this.local?.removeItem(key);
    } catch {
      // Storage switched off: nothing to remove.
    }
  }

  #useId(id) {
    this.id = id;
    this.lastText = null;
    this.lastGame = '';
    this.reinstated = false;
    this.#set(this.session, TAB_KEY, id);
  }

  /// The kept games, newest first: [{ id, updated, game, settings }].
  games() {
    const found = [];
    const keys = [];
    try {
      for (let i = 0; i < this.local.length; ++i) if (this.local.key(i)?.startsWith(GAME_PREFIX)) keys.push(this.local.key(i));
    } catch {
      // Storage switched off: no games.
    }
    for (const key of new Set(keys)) {
      const { game, settings, updated } = loadStored(this.local, key);
      found.push({ id: key.slice(GAME_PREFIX.length), updated, game, settings });
    }
    return found.sort((a, b) => b.updated - a.updated);
  }

  /// What this tab starts with: { settings, game (or null), offer }. A reload finds the tab's own game; a
  /// fresh tab starts a new one and is offered the most recent kept game ({ id, moves, result, toMove }).
  open() {
    const carried = this.#carryOver();
    const shared = this.#readSettings();
    const own = this.#get(this.session, TAB_KEY);
    if (own !== null && this.#get(this.local, gameKey(own)) !== null) return { ...this.take(own), offer: null };
    if (carried) return { ...this.take(carried), offer: null };
    this.#useId(this.newId());
    const recent = this.games().find((kept) => kept.game && kept.game.moves.length > 0);
    const offer = recent
      ? { id: recent.id, moves: recent.game.moves.length, result: recent.game.verdict.result, toMove: recent.game.moves.length % 2 === 0 ? 'black' : 'white' }
      : null;
    return { settings: shared, game: null, offer };
  }

  /// Makes a kept game this tab's own: { settings, game }, the game null when it is no longer kept.
  take(id) {
    this.#useId(id);
    const text = this.#get(this.local, gameKey(id));
    const { settings, game } = loadStored(oneText(text), 'game');
    this.lastText = text;
    this.lastGame = sameGameText(game);
    return { settings: game ? settings : this.#readSettings(), game };
  }

  /// A new game in this tab: it gets a key of its own, and the game before it stays kept.
  newGame() {
    this.#useId(this.newId());
  }

  /// Keeps the settings and this tab's game. Answers { kept (as store() says), forked, dropped }: forked
  /// when another tab changed this game since this tab last saw it (this tab goes on with a copy under a
  /// key of its own, and both are kept); dropped, the number of the oldest games removed to stay within
  /// the limit.
  keep(settings, game) {
    const settingsText = JSON.stringify(settings);
    if (settingsText !== this.settingsText && this.#set(this.local, SETTINGS_KEY, settingsText)) this.settingsText = settingsText;
    const key = gameKey(this.id);
    const now = this.#get(this.local, key);
    const sameGame = sameGameText(game);
    let forked = false;
    if (now !== null && now !== this.lastText) {
      const theirs = sameGameText(loadStored(oneText(now), 'game').game);
      if (theirs !== this.lastGame && theirs !== sameGame) {
        this.#useId(this.newId());
        forked = true;
      }
    }
    // A game kept for the first time is one more: only then may the oldest have to go (reading every kept
    // game on every move would cost a long game's player dearly).
    const first = this.#get(this.local, gameKey(this.id)) === null;
    if (game.moves.length === 0 && first) return { kept: 'all', forked, dropped: 0 };
    let dropped = 0;
    let kept = this.#write(settings, game);
    // A game within the size a game may have that was not kept whole: the storage is full, and the oldest
    // other games make room.
    const fits = JSON.stringify(game).length < MOST_GAME_CHARS;
    while (kept !== 'all' && fits && this.#dropOldest()) {
      dropped += 1;
      kept = this.#write(settings, game);
    }
    while (first && this.games().length > MOST_GAMES && this.#dropOldest()) dropped += 1;
    this.lastGame = sameGame;
    return { kept, forked, dropped };
  }

  #write(settings, game) {
    const key = gameKey(this.id);
    const kept = store(settings, game, this.local, { key, updated: this.now() });
    this.lastText = this.#get(this.local, key);
    return kept;
  }

  // Removes the oldest game other than this tab's; false when there is none.
  #dropOldest() {
    const others = this.games().filter((kept) => kept.id !== this.id);
    const oldest = others[others.length - 1];
    if (!oldest) return false;
    this.#remove(gameKey(oldest.id));
    return true;
  }

  /// A storage event from another tab. Answers what this tab must do: { game, settings } when its own game
  /// was changed there (take it in), { removed: true } the first time it was removed there (keep it
  /// again), or null.
  otherTab({ key, newValue }) {
    if (key !== gameKey(this.id) || newValue === this.lastText) return null;
    if (newValue === null) {
      this.lastText = null;
      if (this.reinstated) return null;
      this.reinstated = true;
      return { removed: true };
    }
    const { settings, game } = loadStored(oneText(newValue), 'game');
    this.lastText = newValue;
    if (!game) return null;
    const same = sameGameText(game) === this.lastGame;
    this.lastGame = sameGameText(game);
    return same ? null : { settings, game };
  }

  #readSettings() {
    const text = this.#get(this.local, SETTINGS_KEY);
    let stored = null;
    try {
      stored = text ? JSON.parse(text) : null;
    } catch {
      stored = null;
    }
    this.settingsText = text;
    return checkedSettings(stored);
  }

  // The single key of the page's first version: its settings and its game each get their own key, once.
  // Answers the id of the game carried over, or null.
  #carryOver() {
    if (this.#get(this.local, OLD_STORAGE_KEY) === null) return null;
    const { settings, game } = loadStored(this.local, OLD_STORAGE_KEY);
    this.#remove(OLD_STORAGE_KEY);
    if (this.#get(this.local, SETTINGS_KEY) === null) this.#set(this.local, SETTINGS_KEY, JSON.stringify(settings));
    if (!game || game.moves.length === 0) return null;
    const id = this.newId();
    store(settings, game, this.local, { key: gameKey(id), updated: this.now() });
    return this.#get(this.local, gameKey(id)) === null ? null : id;
  }
}
