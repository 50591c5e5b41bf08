// node has no Web Audio: a silent AudioContext, and the bits of navigator and document that SDL's
// emscripten audio driver touches (capture query, resume-on-touch listeners), so SDL2_mixer opens
// and decodes under node as it does in the browser.
if (typeof navigator === 'undefined') globalThis.navigator = {};
if (typeof document === 'undefined') {
  globalThis.document = { getElementById() { return null; }, addEventListener() {}, removeEventListener() {} };
}
if (typeof AudioContext === 'undefined') {
  globalThis.AudioContext = class {
    constructor() { this.sampleRate = 44100; this.state = 'running'; this.destination = {}; }
    createScriptProcessor() { return { connect() {}, disconnect() {}, onaudioprocess: null }; }
    resume() { return Promise.resolve(); }
    suspend() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
  };
}
