// Runs the game's frame benchmark with the arguments of the page's address, each
// parameter NAME=VALUE as --benchmark_NAME=VALUE (?filter=boss_barrage&format=json), and
// shows its standard output in #output and its errors in #errors. When it has ended,
// the body's data-exit-status holds its exit status ("abort" if it failed otherwise).
const output = document.getElementById('output');
const errors = document.getElementById('errors');
const ended = (status) => { document.body.dataset.exitStatus = status; };

if (!crossOriginIsolated) {
  errors.textContent = 'The page is not cross-origin isolated: the benchmark\'s threads cannot start.\n';
  ended('abort');
} else {
  window.Module = {
    arguments: [...new URLSearchParams(location.search)].map(([name, value]) => `--benchmark_${name}=${value}`),
    print: (line) => { output.textContent += `${line}\n`; },
    printErr: (line) => { errors.textContent += `${line}\n`; },
    onExit: ended,
    onAbort: () => ended('abort'),
  };
  const program = document.createElement('script');
  program.src = 'bench_game_frame.js';
  document.body.append(program);
}
