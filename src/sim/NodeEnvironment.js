// The web build of the simulator runs under Node.js: its programs read the process's environment as a
// native program does (Emscripten's own holds only a few defaults).
Module["preRun"] = (Module["preRun"] || []).concat(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
