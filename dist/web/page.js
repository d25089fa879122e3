// Starts the game in this page where it can run as on Linux: its threads need the page
// cross-origin isolated, and one copy at a time holds the browser's lock on the game's
// name, so two tabs never write one save. Otherwise the page says why, in plain words.
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const message = document.getElementById('message');
const soundPrompt = document.getElementById('sound-prompt');
const fullScreen = document.getElementById('full-screen');

// In place of the game: the button has no frame left to show in full screen.
function say(text) {
  message.textContent = text;
  message.hidden = false;
  canvas.hidden = true;
  soundPrompt.hidden = true;
  fullScreen.hidden = true;
}

// Browsers start sound only after a click or a key in the page: the prompt asks for one.
function promptForSound() {
  soundPrompt.hidden = false;
  const started = () => {
    soundPrompt.hidden = true;
    canvas.focus();
    document.removeEventListener('click', started, true);
    document.removeEventListener('keydown', started, true);
  };
  document.addEventListener('click', started, true);
  document.addEventListener('keydown', started, true);
}

// Settings a page embedding this one, or a test, gave before it ran are kept.
function startProgram() {
  window.Module = {
    ...window.Module,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => say('The game stopped with an error (' + what + '). Reload the page to play again.'),
    onExit: () => say('The game has ended. Reload the page to play again.'),
  };
  promptForSound();
  const program = document.createElement('script');
  program.src = 'vantorel.js';
  program.onerror = () => say('The game could not be loaded from this host.');
  document.body.appendChild(program);
}

fullScreen.addEventListener('click', () => {
  stage.requestFullscreen().then(() => canvas.focus(), () => {});
});

if (!window.crossOriginIsolated) {
  say('This page cannot run the game: it is not cross-origin isolated, which the game\'s threads need. ' +
      'The host must send every file of the page with the headers ' +
      '"Cross-Origin-Opener-Policy: same-origin" and "Cross-Origin-Embedder-Policy: require-corp", ' +
      'over HTTPS or from localhost.');
} else if (!navigator.locks) {
  say('This browser cannot run the game: it lacks the Web Locks that keep a second tab from writing the same save.');
} else {
  navigator.locks.request('vantorel', {ifAvailable: true}, (lock) => {
    if (lock === null) {
      say('Vantorel is already running in another tab or window of this browser. ' +
          'Play there, or close it and reload this page.');
      return undefined;
    }
    startProgram();
    return new Promise(() => {});  // held for as long as the page is open
  });
}
