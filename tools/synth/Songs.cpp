/*
 * Composes three pieces, each returned as a Track ready for RenderLoop. Each function creates a
 * Score, keeps the part numbers AddPart hands back, appends all its sections, writes melody and
 * accompaniment over the returned spans, and gives up the score in Finish. Sections come before
 * notes because a bar's notes can depend on the chord of the bar after it. The order of parts, and
 * of the calls that write into one part, matters too: RenderLoop seeds each note's sound from
 * those two positions.
 */
#include "tools/synth/Songs.h"

#include "tools/synth/Score.h"

namespace df::synth {

// A step lasts 60 / 120 / 4 = 0.125 s and a bar of 16 steps 2 s, so four sections of 8 bars loop
// in 64 s.
Track Meadow() {
    // Swing delays odd steps by 0.15 of a step, about 0.019 s. Hat, keys and kick play on even
    // steps and stay straight; the bass note on step 15 comes late.
    Score score({.bpm = 120, .beatsPerBar = 4, .stepsPerBeat = 4, .swing = 0.15}, {.tonic = 0, .mode = kMajor});
    // RenderLoop scales a part to an RMS of 0.1 times its level before mixing, so changing an
    // instrument's settings alters its colour and not its loudness. The keys at -9 dB, for
    // example, end up at 0.1 * 0.355 = 0.0355. The reverb and echo sends are taken after that
    // gain.
    const int ocarina = score.AddPart(
        MakeWind({.harmonics = {1, 0.15f, 0.05f, 0.02f}, .breath = 0.15f, .vibratoCents = 14,
                  .envelope = {.attack = 0.015f, .decay = 0.15f, .sustain = 0.7f, .release = 0.08f}}),
        {.level = 0, .reverb = 0.25f, .echo = 0.18f});
    const int marimba = score.AddPart(
        MakeMallet({.partials = {{1, 1, 0.45f}, {3.93, 0.3f, 0.09f}, {9.2, 0.07f, 0.03f}}, .attack = 0.0015f}),
        {.level = 0, .reverb = 0.3f, .echo = 0.2f});
    const int keys = score.AddPart(
        MakeFm({.ratio = 1, .index = 1.6f, .indexFloor = 0.3f, .indexDecay = 0.12f,
                .envelope = {.attack = 0.003f, .decay = 0.25f, .sustain = 0.25f, .release = 0.06f}}),
        {.level = -9, .reverb = 0.3f});
    const int bass = score.AddPart(
        MakeFm({.ratio = 1, .index = 1.2f, .indexFloor = 0.2f, .indexDecay = 0.08f,
                .envelope = {.attack = 0.004f, .decay = 0.3f, .sustain = 0.55f, .release = 0.05f}}),
        {.level = -4, .reverb = 0.05f});
    const int kick = score.AddPart(
        MakeDrum({.startHz = 160, .endHz = 50, .drop = 0.025f, .bodyDecay = 0.16f, .noiseFilter = DrumSound::Filter::Low,
                  .noiseHz = 2500, .noiseDecay = 0.004f, .noiseLevel = 0.3f, .length = 0.5f}),
        {.level = -7, .reverb = 0.05f});
    const int snare = score.AddPart(
        MakeDrum({.startHz = 220, .endHz = 180, .drop = 0.02f, .bodyDecay = 0.05f, .bodyLevel = 0.55f,
                  .noiseHz = 2200, .noiseQ = 0.6, .noiseDecay = 0.08f, .noiseLevel = 0.9f, .length = 0.4f}),
        {.level = -11, .reverb = 0.25f});
    const int hat = score.AddPart(
        MakeDrum({.noiseFilter = DrumSound::Filter::High, .noiseHz = 7500, .noiseQ = 0.8, .noiseDecay = 0.025f,
                  .noiseLevel = 1, .length = 0.2f}),
        {.level = -18, .reverb = 0.1f});

    // Sections play in the order of these calls and start at bars 0, 8, 16 and 24. Each has 8 bars
    // to match the four two-bar letters of a melody's form.
    const Span verse = score.Section("C | G | Am | F | C | G | F | G");
    const Span again = score.Section("C | G | Am | F | C | G | F G | C");
    const Span bridge = score.Section("F | G | Em | Am | F | G | Em Am | G");
    // After this G the loop returns to the C of bar 0, so the section stays unresolved, as does
    // its melody's cadence.
    const Span last = score.Section("C | G | Am | F | F | G | C | G");

    // A cell listed twice is picked more often. Each cell must fill the four steps of a beat; the
    // ending takes 8 of a phrase's 32 steps, which leaves room for six cells.
    const MelodyStyle tune{.low = 67, .high = 84, .start = 72,
                           .cells = {"x-x-", "x-x-", "x---", "x-xx", "x--x", "x--x", ".-x-"},
                           .ending = "x-------", .leap = 0.2f, .legato = 0.85f};
    // Ending, leap and legato carry over from the copy; only the range, the start and the rhythms
    // change.
    MelodyStyle high = tune;
    high.low = 72;
    high.high = 88;
    high.start = 79;
    high.cells = {"x-x-", "xxx-", "x-xx", "x--x"};
    score.Melody(ocarina, verse, tune, 5, "ABAC", Cadence::Open);
    // Style, seed and form equal the verse's, so the tune returns, and only the chords near the
    // end and the cadence set it apart.
    score.Melody(ocarina, again, tune, 5, "ABAC", Cadence::Close);
    score.Melody(marimba, bridge, high, 9, "AABC", Cadence::Open);
    // The letter D in place of C gives the last phrase material of its own, while A and B come
    // back.
    score.Melody(ocarina, last, tune, 5, "ABAD", Cadence::Open);

    for (const Span span : {verse, again, bridge, last}) {
        // The A on the last step looks ahead to the next bar's root. Written before the bridge was
        // appended, the one closing `again` would wrap round to the C of bar 0 instead of leading
        // to the bridge's F.
        score.Bass(bass, span, "R-..5-..R-..5-.A", 36);
        score.Chords(keys, span, "..x-..x-..x-..x-", 65);
        // A pattern covers one bar, so here each needs 16 characters, the second one included.
        score.Drum(kick, span, "x.......x.......", "x.......x.x.....");
        score.Drum(hat, span, "o.x.o.x.o.x.o.x.");
    }
    for (const Span span : {verse, again, last}) score.Drum(snare, span, "....x.......x...", "....x.......xoxx");
    // Finish can only be called on an rvalue and uses up the score, so no notes can follow it.
    // Three echo steps are 0.375 s.
    return std::move(score).Finish({.reverbSeconds = 1.2, .reverbLevel = 0.8f, .echoSteps = 3, .echoFeedback = 0.3f});
}

// A step lasts 60 / 90 / 3 = 0.222 s and a bar of 6 steps 1.333 s, so six sections of 8 bars loop
// in 64 s.
Track Castle() {
    // A jig in 6/8: two dotted-quarter beats of three eighths each.
    Score score({.bpm = 90, .beatsPerBar = 2, .stepsPerBeat = 3}, {.tonic = 2, .mode = kDorian});
    const int recorder = score.AddPart(
        MakeWind({.harmonics = {1, 0.06f, 0.1f, 0.02f}, .breath = 0.25f, .vibratoCents = 8,
                  .envelope = {.attack = 0.03f, .decay = 0.1f, .sustain = 0.85f, .release = 0.06f}}),
        {.level = 0, .reverb = 0.35f, .echo = 0.12f});
    const int harpsichord = score.AddPart(
        MakeString({.brightness = 0.85f, .sustain = 3, .damping = 0.12f, .octave = 0.45f, .position = 0.13f}),
        {.level = -1, .reverb = 0.3f});
    const int lute = score.AddPart(
        MakeString({.brightness = 0.35f, .sustain = 2, .damping = 0.25f, .position = 0.22f}),
        {.level = -6, .reverb = 0.3f});
    const int bass = score.AddPart(MakeString({.brightness = 0.25f, .sustain = 1.4f, .damping = 0.1f, .position = 0.3f}),
                                   {.level = -5, .reverb = 0.1f});
    const int tabor = score.AddPart(
        MakeDrum({.startHz = 130, .endHz = 100, .drop = 0.04f, .bodyDecay = 0.12f, .noiseFilter = DrumSound::Filter::Low,
                  .noiseHz = 1800, .noiseDecay = 0.02f, .noiseLevel = 0.35f, .length = 0.5f}),
        {.level = -9, .reverb = 0.2f});
    const int tambourine = score.AddPart(
        MakeDrum({.noiseHz = 8000, .noiseQ = 1.5, .noiseDecay = 0.03f, .noiseLevel = 1, .jingles = 3,
                  .jingleGap = 0.011f, .length = 0.25f}),
        {.level = -16, .reverb = 0.2f});

    const Span first = score.Section("Dm | C | Dm | Am | Dm | C | G | Am");
    const Span second = score.Section("Dm | C | Dm | Am | Dm | C | G Am | Dm");
    const Span third = score.Section("F | C | G | Dm | F | C | G | Am");
    const Span fourth = score.Section("F | C | G | Dm | F | G | Am | Am");
    const Span fifth = score.Section("Dm | C | Dm | Am | Dm | C | G | Am");
    const Span sixth = score.Section("Dm | C | Dm | Am | Dm | C | G | Am");

    // With three steps to a beat, cells have three characters. A phrase has 12 steps, so three
    // cells come before the one-beat ending. Legato stays at its default of 0.9.
    const MelodyStyle tune{.low = 62, .high = 81, .start = 69,
                           .cells = {"x-x", "x-x", "xxx", "x--", "xx-", "x.x"}, .ending = "x--", .leap = 0.15f};
    const MelodyStyle busy{.low = 62, .high = 84, .start = 74, .cells = {"xxx", "xxx", "x-x", "xx-"},
                           .ending = "x--", .leap = 0.2f, .legato = 1};
    score.Melody(recorder, first, tune, 3, "ABAC", Cadence::Open);
    score.Melody(recorder, second, tune, 3, "ABAC", Cadence::Close);
    score.Melody(harpsichord, third, busy, 8, "AABC", Cadence::Open);
    score.Melody(harpsichord, fourth, busy, 8, "AABD", Cadence::Open);
    score.Melody(recorder, fifth, tune, 3, "ABAC", Cadence::Close);
    // The chords equal the fifth section's, so the new seed is what makes this tune differ from
    // the one before.
    score.Melody(recorder, sixth, tune, 4, "ABAC", Cadence::Open);

    for (const Span span : {first, second, third, fourth, fifth, sixth}) {
        // Six digits without a hold: the lute plucks a new note on every step.
        score.Arpeggio(lute, span, "023123", 48);
        score.Drum(tabor, span, "x..o..", "x.oxoo");
    }
    for (const Span span : {first, second, fifth, sixth}) score.Bass(bass, span, "R-.5-.", 36);
    // The harpsichord's two sections swap the fifth for the octave in the bass.
    for (const Span span : {third, fourth}) score.Bass(bass, span, "R-.O-.", 36);
    // The tambourine waits until the second section, so it also drops out each time the loop
    // starts over.
    for (const Span span : {second, third, fourth, fifth, sixth}) score.Drum(tambourine, span, "..o..o", "..o.oo");
    // Three echo steps make exactly one beat here, 0.667 s, so repeats land on the pulse.
    return std::move(score).Finish({.reverbSeconds = 2, .reverbLevel = 0.8f, .echoSteps = 3, .echoFeedback = 0.25f});
}

// A step lasts 60 / 84 / 4 = 0.179 s and a bar 2.857 s, so three sections of 8 bars loop in about
// 68.6 s.
Track Night() {
    Score score({.bpm = 84, .beatsPerBar = 4, .stepsPerBeat = 4}, {.tonic = 5, .mode = kMajor});
    const int piano = score.AddPart(
        MakeFm({.ratio = 1, .index = 1, .indexFloor = 0.15f, .indexDecay = 0.5f,
                .envelope = {.attack = 0.004f, .decay = 1.5f, .sustain = 0.25f, .release = 0.6f}}),
        {.level = 0, .reverb = 0.5f, .echo = 0.35f});
    const int pad = score.AddPart(
        MakePad({.cutoff = 1100, .detuneCents = 9,
                 .envelope = {.attack = 0.9f, .decay = 1, .sustain = 0.85f, .release = 1.5f}}),
        {.level = -5, .reverb = 0.5f});
    const int musicBox = score.AddPart(
        MakeFm({.ratio = 3.5, .index = 0.5f, .indexDecay = 0.15f,
                .envelope = {.attack = 0.002f, .decay = 1, .sustain = 0, .release = 0.3f}}),
        {.level = -11, .reverb = 0.6f, .echo = 0.3f});
    const int bass = score.AddPart(
        MakeWind({.harmonics = {1, 0.12f, 0.03f}, .envelope = {.attack = 0.03f, .decay = 0.5f, .sustain = 0.8f, .release = 0.4f}}),
        {.level = -7, .reverb = 0.15f});
    const int shaker = score.AddPart(
        MakeDrum({.noiseHz = 6000, .noiseQ = 1.2, .noiseDecay = 0.04f, .noiseLevel = 1, .attack = 0.012f, .length = 0.15f}),
        {.level = -20, .reverb = 0.3f});
    const int kick = score.AddPart(
        MakeDrum({.startHz = 100, .endHz = 45, .drop = 0.03f, .bodyDecay = 0.2f, .noiseFilter = DrumSound::Filter::Low,
                  .noiseHz = 800, .noiseDecay = 0.005f, .noiseLevel = 0.1f, .length = 0.6f}),
        {.level = -14, .reverb = 0.1f});

    const Span first = score.Section("Fmaj7 | Am7 | Bbmaj7 | C | Fmaj7 | Am7 | Bbmaj7 | Csus4");
    const Span middle = score.Section("Dm7 | Am7 | Bbmaj7 | Fmaj7 | Gm7 | Am7 | Bbmaj7 | Csus4");
    const Span last = score.Section("Fmaj7 | Am7 | Bbmaj7 | C | Fmaj7 | Am7 | Bbmaj7 | Csus4");

    // Half of the cells are one note held for a beat, and "----" lets the note before ring on
    // through the next. The ending takes three of a phrase's eight beats.
    const MelodyStyle tune{.low = 65, .high = 84, .start = 72,
                           .cells = {"x---", "x---", "x---", "x-x-", "----", "x--x"},
                           .ending = "x-----------", .leap = 0.25f, .legato = 0.95f};
    score.Melody(piano, first, tune, 37, "ABAC", Cadence::Close);
    // The second half repeats the rhythm and contour of the first, but its last bar is fitted to
    // Csus4 instead of Fmaj7.
    score.Melody(piano, middle, tune, 22, "ABAB", Cadence::Open);
    score.Melody(piano, last, tune, 37, "ABAD", Cadence::Open);

    for (const Span span : {first, middle, last}) {
        score.Chords(pad, span, "x---------------", 62);
        score.Bass(bass, span, "R-------5-------", 36);
    }
    for (const Span span : {middle, last}) {
        // The digits climb to 4 and come back to 1, so the next bar's 0 continues the wave without
        // repeating a note.
        score.Arpeggio(musicBox, span, "0-1-2-3-4-3-2-1-", 72);
        score.Drum(shaker, span, "..o...o...o...o.");
        score.Drum(kick, span, "x.........x.....");
    }
    // RenderLoop renders 8 s ahead of the pass it keeps. Reverb and echo must die away within that
    // time, or the loop's start would lack part of what rings over from its end; keep this in mind
    // when raising these values.
    return std::move(score).Finish({.reverbSeconds = 3.5, .reverbDamping = 0.45f, .reverbLevel = 0.9f,
                                    .echoSteps = 3, .echoFeedback = 0.45f});
}

}  // namespace df::synth
