// Starts the game in this page where it can run as on Linux: its threads need the page
// cross-origin isolated, and one copy at a time holds the browser's lock on the game's
// name, so two tabs never write one save. Otherwise the page says why, in plain words;
// and when the game has ended, that it has, letting another tab play.
'use strict';

const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');
const message = document.getElementById('message');
const soundPrompt = document.getElementById('sound-prompt');
const fullScreen = document.getElementById('full-screen');
const storageNotice = document.getElementById('storage-notice');
// The game's caption names the tab while it plays.
const pageTitle = document.title;
let letTheLockGo = () => {};

// In place of the game: the button has no frame left to show in full screen.
function say(text) {
  message.textContent = text;
  message.hidden = false;
  canvas.hidden = true;
  soundPrompt.hidden = true;
  fullScreen.hidden = true;
  storageNotice.hidden = true;
}

// However the game ended (it quit, failed, was stopped by an error or never started): in
// place of its frame, without its caption, and with its lock let go.
function gameEnded(text) {
  say(text);
  document.title = pageTitle;
  letTheLockGo();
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

// What the browser's storage keeping nothing means to the player, by the problem the
// program's file store reports; the game plays on beneath it.
const storageProblems = {
  none: 'This browser keeps no files for this page (its storage is off, or refused here): the game plays, ' +
        'but what it saves is lost when the page is closed.',
  silent: 'The browser\'s storage did not answer when the game started, so the game plays without it: its saves ' +
          'are not kept, and what the storage held is left as it was. Reload the page to try again.',
  full: 'The browser\'s storage for this site is full, so the game\'s last save was not kept (the one before it ' +
        'is). Free some of the browser\'s storage, and the next save tries again.',
  failed: 'The browser\'s storage did not keep the game\'s last save (the one before it is kept). ' +
          'The next save tries again.',
};

// The files the game is made of. Where it could not start or stopped, the first of them
// the host does not serve is named: a page missing one stops at its start, or at the
// first thread that needs its worker.
const kGameFiles = ['vantorel.js', 'vantorel.wasm', 'vantorel.data', 'vantorel.worker.js'];
async function unservedFile() {
  for (const file of kGameFiles) {
    try {
      const answer = await fetch(file, { method: 'HEAD', cache: 'no-store' });
      if (!answer.ok) return `${file} (${answer.status} ${answer.statusText})`;
    } catch {
      return `${file} (no answer)`;
    }
  }
  return null;
}
async function stoppedWithAnError(what) {
  const unserved = await unservedFile();
  if (unserved) {
    console.error('vantorel: the host did not serve', unserved);
    gameEnded('The game could not be loaded: the host did not serve its file ' + unserved + '. ' +
              'Reload the page to try again.');
  } else {
    console.error('vantorel: the game stopped with an error:', what);
    gameEnded('The game stopped with an error (' + what + '). Reload the page to play again.');
  }
}

// Settings a page embedding this one, or a test, gave before it ran are kept. The
// program's standard error is its log (Log.txt's lines, at the console's ordinary
// level) and what it reports, after its name, as on Linux: when it ends on a failure,
// its last report says why.
const kReportMark = 'vantorel: ';
function startProgram() {
  let lastReport = '';
  window.Module = {
    ...window.Module,
    canvas,
    thisProgram: 'vantorel',
    print: (text) => console.log(text),
    printErr: (text) => {
      console.log(text);
      if (text.startsWith(kReportMark)) lastReport = text.slice(kReportMark.length);
    },
    onAbort: stoppedWithAnError,
    onExit: (status) => {
      if (status === 0) {
        gameEnded('The game has ended. Reload the page to play again.');
        return;
      }
      console.error('vantorel: the game ended on a failure, with status', status + ':', lastReport);
      const why = lastReport ? 'It said why: "' + lastReport + '"' : 'Its log, in the browser\'s console, says why.';
      gameEnded('The game could not go on, and ended. ' + why + ' Reload the page to try again.');
    },
    onStorageProblem: (problem) => {
      storageNotice.textContent = problem ? storageProblems[problem] : '';
      storageNotice.hidden = !problem;
    },
  };
  promptForSound();
  const program = document.createElement('script');
  program.src = 'vantorel.js';
  program.onerror = () => stoppedWithAnError('its script could not be loaded');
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
    return new Promise((release) => { letTheLockGo = release; });  // held until the game has ended
  });
}
