// The page's sound: an AudioContext made at the player's first touch, click or key (browsers
// start sound only from one), whose script node pulls each block of mixed samples from the game
// (gw_audio_mix) on the page's thread. Not an audio worklet: a page served over plain http to a
// phone on the network is no secure context, which worklets need. A hidden page suspends the
// sound; showing the page resumes it.
// Module['gwAudio'] tells how it goes: the context, the event that started it, and how many
// blocks were played and how many of them were not silent.
Module['gwAudio'] = { context: null, startedBy: '', blocks: 0, soundingBlocks: 0 };

(function () {
  var kRate = 48000;  // the game's sounds are made at this rate
  var kBlock = 2048;  // samples per pull: about 43 ms, which a busy frame does not outlast
  var audio = Module['gwAudio'];

  function fill(event) {
    var out = event.outputBuffer.getChannelData(0);
    var at = runtimeInitialized ? Module['_gw_audio_mix'](out.length, event.outputBuffer.sampleRate)
                                : 0;
    if (!at) {
      out.fill(0);
      return;
    }
    var samples = HEAPF32.subarray(at >> 2, (at >> 2) + out.length);
    out.set(samples);
    audio.blocks++;
    for (var i = 0; i < samples.length; i++) {
      if (samples[i] > 1e-3 || samples[i] < -1e-3) {
        audio.soundingBlocks++;
        break;
      }
    }
  }

  function make() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    var context;
    try {
      context = new Context({ sampleRate: kRate });
    } catch (e) {
      context = new Context();  // a browser that picks its own rate; the game follows it
    }
    var node = context.createScriptProcessor(kBlock, 0, 1);
    node.onaudioprocess = fill;
    node.connect(context.destination);
    return context;
  }

  // Every gesture tries, as a browser may stop the sound again (a phone call on iOS).
  function gesture(event) {
    if (document.hidden) return;
    if (!audio.context) {
      audio.context = make();
      if (!audio.context) return;
      audio.startedBy = event.type;
    }
    if (audio.context.state !== 'running') audio.context.resume();
  }

  ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, gesture, true);
  });
  document.addEventListener('visibilitychange', function () {
    if (!audio.context) return;
    if (document.hidden) audio.context.suspend();
    else audio.context.resume();
  });
})();
