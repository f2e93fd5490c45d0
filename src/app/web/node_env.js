// The headless build on node sees the process's environment (GROUNDWORKS_ASSETS, HOME...), as
// the native program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
