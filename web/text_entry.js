// Linked in front of the generated loader (--pre-js). Module.textEntry(name)
// returns a function (text, first, second) calling the C function
// name(text, length, first, second) that answers with a string, as cwrap
// would, without its glue: the text is encoded straight into a buffer kept in
// the WebAssembly memory (varnex_input), and the answer is decoded from its
// known length (varnex_answer_length) rather than scanned for its end.
Module['textEntry'] = (function () {
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();
  var capacity = -1;  // bytes of the input buffer, -1 before the first call
  var pointer = 0;
  var heap = null;    // the memory view the input view was taken from
  var input = null;   // the input buffer as a view of the memory

  return function (name) {
    var symbol = '_' + name;
    return function (text, first, second) {
      // UTF-8 takes at most 3 bytes per UTF-16 unit of the text.
      var needed = text.length * 3;
      if (needed > capacity) {
        // At least doubled, so that a text growing by a letter at a time
        // (typed on the page) seldom asks for more.
        capacity = Math.max(needed, 2 * capacity, 1024);
        pointer = Module['_varnex_input'](capacity);
        heap = null;
      }
      // Growing the memory replaces Module.HEAPU8; read it afresh each time.
      if (heap !== Module['HEAPU8']) {
        heap = Module['HEAPU8'];
        input = heap.subarray(pointer, pointer + capacity);
      }
      var length = encoder.encodeInto(text, input).written;
      var answer = Module[symbol](pointer, length, first, second);
      var end = answer + Module['_varnex_answer_length']();
      return decoder.decode(Module['HEAPU8'].subarray(answer, end));
    };
  };
})();
