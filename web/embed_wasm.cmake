# cmake -DWASM=… -DLOADER=… -DPROLOGUE=… -DOUTPUT=… -P embed_wasm.cmake
# Writes OUTPUT: the prologue (wasm_prologue.js.in) holding WASM compressed
# with gzip, as base64, then Emscripten's loader LOADER. One script, no fetch:
# the page works from file:// and under a Content-Security-Policy without
# connect-src. Compressed, the WebAssembly takes well under half its size.
execute_process(COMMAND gzip -9 --no-name --stdout ${WASM}
                COMMAND base64 -w0
                OUTPUT_VARIABLE VARNEX_WASM_BASE64
                COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${VARNEX_WASM_BASE64}" VARNEX_WASM_BASE64)
configure_file(${PROLOGUE} ${OUTPUT}.prologue @ONLY)
file(READ ${OUTPUT}.prologue prologue)
file(READ ${LOADER} loader)
file(WRITE ${OUTPUT} "${prologue}${loader}")
file(REMOVE ${OUTPUT}.prologue)
