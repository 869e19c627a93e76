// Linked into the page's program (--pre-js): it runs inside the factory, before the
// instance is made. Each run of the page is an instance of its own, but the WebAssembly
// is decoded and compiled once: Module.kept, an object the page keeps from run to run,
// holds the compiled module (a promise of it) and the offsets of its functions in the
// file, which the error report's address needs where the engine's stack trace counts
// from a function's start (emscripten's offset converter, which it builds only when it
// compiles the module itself). getBinary, wasmBinaryFile, WasmOffsetConverter,
// wasmOffsetConverter and abort are the factory's own, as emscripten 3.1.6 names them.
if (Module['kept']) {
  Module['instantiateWasm'] = function(imports, receiveInstance) {
    var kept = Module['kept'];
    if (!kept.module) {
      var bytes = getBinary(wasmBinaryFile);
      kept.module = WebAssembly.compile(bytes).then(function(module) {
        kept.offsets = new WasmOffsetConverter(bytes, module);
        return module;
      });
    }
    kept.module
        .then(function(module) {
          return WebAssembly.instantiate(module, imports).then(function(instance) {
            wasmOffsetConverter = kept.offsets;
            receiveInstance(instance, module);
          });
        })
        .catch(abort);
    return {};
  };
}
