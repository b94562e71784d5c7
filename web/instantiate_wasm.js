// Linked in front of the generated loader (--pre-js). The WebAssembly was
// compiled from the bytes embedded ahead of the loader (varnexWasm, see
// wasm_prologue.js.in): the documented instantiateWasm hook instantiates it,
// so the loader fetches nothing. A failure reaches the page through its
// Module.onAbort.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  varnexWasm
    .then(function (module) {
      return WebAssembly.instantiate(module, imports).then(function (instance) {
        performance.mark('varnex-instantiated');
        receiveInstance(instance, module);
      });
    })
    .catch(function (reason) {
      if (typeof Module['onAbort'] === 'function') Module['onAbort'](reason);
    });
  return {};
};
