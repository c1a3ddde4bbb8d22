// The program's tones on the page, through Web Audio: the program gives a
// sequence as the audio log's lines (platform/audio.h: "time frequency pan
// voice length", one tone each) and the page schedules each tone as an
// oscillator (a noise buffer for the noise voice) through a stereo panner
// and a soft envelope. The audio context is made at the first sequence, so
// that a page that plays none never opens the sound. What was scheduled is
// kept in window.odelab.tones for outside checks.

// The timbre of each voice: an oscillator type and its loudness.
const VOICES = {
  euler: { type: "square", gain: 0.06 },
  heun: { type: "triangle", gain: 0.2 },
  controlled: { type: "sawtooth", gain: 0.07 },
  rk4: { type: "sine", gain: 0.2 },
  exact: { type: "sine", gain: 0.12 },
  noise: { type: null, gain: 0.05 },
};

// The tones of the lines; a line that is not a tone is left out.
export function parseTones(text) {
  const tones = [];
  for (const line of (text || "").split("\n")) {
    const m = /^(-?\d+\.\d+) (\d+\.\d+) (-?\d+\.\d+) (\w+) (\d+\.\d+)$/.exec(line);
    if (!m || !(m[4] in VOICES))
      continue;
    tones.push({ time: +m[1], frequency: +m[2], pan: +m[3], voice: m[4], length: +m[5] });
  }
  return tones;
}

class TonePlayer {
  constructor() {
    this.context = null;
    this.playing = [];
    this.noise = null;
  }

  stop() {
    for (const node of this.playing) {
      try {
        node.stop();
      } catch {
        // Already ended.
      }
    }
    this.playing = [];
  }

  // A second of white noise, made once; the noise voice filters it to its
  // pitch.
  noiseBuffer() {
    if (!this.noise) {
      const c = this.context;
      this.noise = c.createBuffer(1, c.sampleRate, c.sampleRate);
      const data = this.noise.getChannelData(0);
      for (let i = 0; i < data.length; i++)
        data[i] = Math.random() * 2 - 1;
    }
    return this.noise;
  }

  schedule(tone, start) {
    const c = this.context;
    const voice = VOICES[tone.voice];
    let source;
    let head;
    if (voice.type) {
      source = c.createOscillator();
      source.type = voice.type;
      source.frequency.value = tone.frequency;
      head = source;
    } else {
      source = c.createBufferSource();
      source.buffer = this.noiseBuffer();
      source.loop = true;
      const band = c.createBiquadFilter();
      band.type = "bandpass";
      band.frequency.value = tone.frequency;
      band.Q.value = 4;
      source.connect(band);
      head = band;
    }
    const gain = c.createGain();
    const at = start + tone.time;
    const end = at + tone.length;
    // A short rise and fall, so that the tones join without clicks.
    gain.gain.setValueAtTime(0, at);
    gain.gain.linearRampToValueAtTime(voice.gain, at + Math.min(0.01, tone.length / 4));
    gain.gain.setValueAtTime(voice.gain, Math.max(at, end - Math.min(0.02, tone.length / 4)));
    gain.gain.linearRampToValueAtTime(0, end);
    head.connect(gain);
    let out = gain;
    if (c.createStereoPanner) {
      const pan = c.createStereoPanner();
      pan.pan.value = Math.max(-1, Math.min(1, tone.pan));
      gain.connect(pan);
      out = pan;
    }
    out.connect(c.destination);
    source.start(at);
    source.stop(end + 0.01);
    this.playing.push(source);
  }

  play(tones) {
    this.stop();
    if (tones.length === 0)
      return;
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context)
      return;
    try {
      if (!this.context)
        this.context = new Context();
      if (this.context.state === "suspended")
        this.context.resume();
      const start = this.context.currentTime + 0.05;
      for (const tone of tones)
        this.schedule(tone, start);
    } catch (e) {
      // No sound on this machine: the tones stay unheard, the page goes on.
      console.log("no sound: " + e.message);
    }
  }
}

// Gives the page's state (window.odelab) the program's callback playTones
// and the list of the tones last scheduled.
export function attachAudio(state) {
  const player = new TonePlayer();
  state.tones = [];
  state.playTones = (lines) => {
    const tones = parseTones(lines);
    state.tones = tones;
    player.play(tones);
  };
}
