// Linked in front of the generated loader (--pre-js). The WebAssembly is
// embedded in varnex.js as a data: URI; the default loader first tries fetch()
// on that URI, which the page's Content-Security-Policy (no connect-src)
// refuses with an error in the console before the loader falls back to
// decoding it. Decode it at once instead.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(
    function (output) { receiveInstance(output.instance, output.module); },
    function (reason) { abort(reason); });
  return {};
};
