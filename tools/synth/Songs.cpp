/*
 * Composes the game's songs, each as a function that returns one finished Track. Every function
 * follows the same path: it makes a Score from a tempo grid and a key, registers instruments with
 * AddPart, lays out chords with Section, writes tunes and patterns over those bars, and gives the
 * score up to Finish. The order matters, since writing needs the part indices and spans handed out
 * earlier, and chord lookups past the last bar wrap to the first, so the whole chord chart should
 * stand before notes are written. Bar patterns have exactly one character per step of the song's
 * bar. The functions share no state, only a few instrument makers in the middle of the file.
 */
#include "tools/synth/Songs.h"

#include "tools/synth/Score.h"

namespace df::synth {

// Twenty-four bars in three sections of eight. At 120 beats a minute a bar lasts 2 s, so one pass
// takes 48 s. The bridge ends on G, which pulls back to the opening C when the song loops.
Track Meadow() {
    // Four beats of four steps give 16 steps to a bar, so bar patterns here need 16 characters and
    // melody cells four. Changing either number means rewriting all of them.
    Score score({.bpm = 120, .beatsPerBar = 4, .stepsPerBeat = 4, .swing = 0.15}, {.tonic = 0, .mode = kMajor});
    // AddPart takes over the instrument and returns the index by which the part is written to
    // later. The named fields must keep the order in which their struct declares them, and those
    // left out keep their defaults.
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

    // Section appends, so the order of these calls is the order of play: verse is bars 0 to 7,
    // again 8 to 15 and bridge 16 to 23.
    const Span verse = score.Section("C | G | Am | F | C | G | F | G");
    // The verse's chords up to the seventh bar, which F and G now share at eight steps each, so
    // that C can arrive in the eighth and bring the tune home.
    const Span again = score.Section("C | G | Am | F | C | G | F G | C");
    const Span bridge = score.Section("F | G | Em | Am | F | G | Em Am | G");

    // A cell listed twice, such as x-x-, comes up more often in the random pick. The ending takes
    // 8 of a phrase's 32 steps, which leaves six beats to be filled from the cells.
    const MelodyStyle tune{.low = 67, .high = 84, .start = 72,
                           .cells = {"x-x-", "x-x-", "x---", "x-xx", "x--x", "x--x", ".-x-"},
                           .ending = "x-------", .leap = 0.2f, .legato = 0.85f};
    // A copy, so the range and rhythms can change for the bridge without touching the verse's
    // style; ending, leap and legato carry over.
    MelodyStyle high = tune;
    high.low = 72;
    high.high = 88;
    high.start = 79;
    high.cells = {"x-x-", "xxx-", "x-xx", "x--x"};
    // Four letters of two bars each fill the eight bars. The first phrase's rhythm and contour
    // return in bars 5 and 6, where the chords are C and G again.
    score.Melody(ocarina, verse, tune, 5, "ABAC", Cadence::Open);
    // Seed, style and form must match the verse's for this to be heard as the same tune. What
    // differs is the chords of the last two bars and the cadence, which now comes to rest.
    score.Melody(ocarina, again, tune, 5, "ABAC", Cadence::Close);
    score.Melody(marimba, bridge, high, 9, "AABC", Cadence::Open);

    for (const Span span : {verse, again, bridge}) {
        // The A on the last step leads into the root of the next bar. In the bridge's last bar
        // that lookup wraps round to the song's opening C, which works only because all the
        // sections have been added by now.
        score.Bass(bass, span, "R-..5-..R-..5-.A", 36);
        // Strikes on steps 2, 6, 10 and 14, halfway between the beats on 0, 4, 8 and 12, so the
        // chords answer the kick instead of doubling it.
        score.Chords(keys, span, "..x-..x-..x-..x-", 65);
        // The second pattern is for the last bar of each span: the extra kick on step 10 marks the
        // end of a section.
        score.Drum(kick, span, "x.......x.......", "x.......x.x.....");
        score.Drum(hat, span, "o.x.o.x.o.x.o.x.");
    }
    // The bridge is left out, so it sounds lighter with only kick and hat keeping time. The run on
    // steps 12 to 15 leads out of each section that has a snare.
    for (const Span span : {verse, again}) score.Drum(snare, span, "....x.......x...", "....x.......xoxx");
    // Finish can be called only on an rvalue, hence the move: the score is used up here and must
    // not be written to afterwards. Three echo steps are three quarters of a beat, 0.375 s at this
    // tempo, so the first echo falls between beats.
    return std::move(score).Finish({.reverbSeconds = 1.2, .reverbLevel = 0.8f, .echoSteps = 3, .echoFeedback = 0.3f});
}

// Five sections of eight bars. Two beats to a bar make 80 beats, about 53 s at 90 a minute, and
// patterns are six characters long.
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
    // In the seventh bar G has steps 0 to 2 and Am steps 3 to 5, one beat each.
    const Span second = score.Section("Dm | C | Dm | Am | Dm | C | G Am | Dm");
    const Span third = score.Section("F | C | G | Dm | F | C | G | Am");
    const Span fourth = score.Section("F | C | G | Dm | F | G | Am | Am");
    // Chord for chord the first section again, but it needs its own span: a span is a place in the
    // song, so writing to `first` instead would pile notes onto bars 0 to 7 and leave bars 32 to
    // 39 empty.
    const Span fifth = score.Section("Dm | C | Dm | Am | Dm | C | G | Am");

    // Cells are three characters here, one per step of the beat. A two-bar phrase has four beats:
    // three come from cells and the ending fills the last.
    const MelodyStyle tune{.low = 62, .high = 81, .start = 69,
                           .cells = {"x-x", "x-x", "xxx", "x--", "xx-", "x.x"}, .ending = "x--", .leap = 0.15f};
    // The start is moved to the nearest chord note. Over the F that opens the third section, 74 is
    // a D, which the chord lacks, so the phrase begins on the C at 72.
    const MelodyStyle busy{.low = 62, .high = 84, .start = 74, .cells = {"xxx", "xxx", "x-x", "xx-"},
                           .ending = "x--", .leap = 0.2f, .legato = 1};
    score.Melody(recorder, first, tune, 3, "ABAC", Cadence::Open);
    score.Melody(recorder, second, tune, 3, "ABAC", Cadence::Close);
    // AABC repeats itself at once: the rhythm and contour of bars 1 and 2, over F and C, come
    // again in bars 3 and 4 with the pitches fitted to G and Dm.
    score.Melody(harpsichord, third, busy, 8, "AABC", Cadence::Open);
    score.Melody(harpsichord, fourth, busy, 8, "AABD", Cadence::Open);
    score.Melody(recorder, fifth, tune, 3, "ABAC", Cadence::Close);

    for (const Span span : {first, second, third, fourth, fifth}) {
        // Digits count chord notes upwards from 0. A triad has only 0, 1 and 2 of its own, so 3
        // reaches beyond them.
        score.Arpeggio(lute, span, "023123", 48);
        score.Drum(tabor, span, "x..o..", "x.oxoo");
    }
    // This loop and the next split the five spans between them. A span named in both would get two
    // bass lines at once.
    for (const Span span : {first, second, fifth}) score.Bass(bass, span, "R-.5-.", 36);
    for (const Span span : {third, fourth}) score.Bass(bass, span, "R-.O-.", 36);
    // The first section goes without, so the tambourine's entry lifts the second.
    for (const Span span : {second, third, fourth, fifth}) score.Drum(tambourine, span, "..o..o", "..o.oo");
    // With three steps to a beat, three echo steps are one whole beat, about 0.67 s, so here the
    // echoes land on the beat.
    return std::move(score).Finish({.reverbSeconds = 2, .reverbLevel = 0.8f, .echoSteps = 3, .echoFeedback = 0.25f});
}

// Sixteen bars, about 46 s at 84 beats a minute. Both sections have the same chords; the second
// differs by its added parts and by how its melody ends.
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
    // The ratio of 3.5 puts some FM sidebands between the harmonics, for instance at 1 + 3.5 = 4.5
    // times the note, which gives a bell-like ring. With sustain 0 a note dies away even while it
    // is held.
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
    const Span last = score.Section("Fmaj7 | Am7 | Bbmaj7 | C | Fmaj7 | Am7 | Bbmaj7 | Csus4");

    // The ---- cell starts no note, so the one before rings on through the beat. Together with
    // three copies of x--- and an ending of 12 steps, three of a phrase's eight beats, it keeps
    // the tune slow.
    const MelodyStyle tune{.low = 65, .high = 84, .start = 72,
                           .cells = {"x---", "x---", "x---", "x-x-", "----", "x--x"},
                           .ending = "x-----------", .leap = 0.25f, .legato = 0.95f};
    score.Melody(piano, first, tune, 37, "ABAC", Cadence::Close);
    // Open, since the Csus4 in this last bar has to lead back to the opening Fmaj7 when the song
    // loops.
    score.Melody(piano, last, tune, 37, "ABAD", Cadence::Open);

    for (const Span span : {first, last}) {
        score.Chords(pad, span, "x---------------", 62);
        score.Bass(bass, span, "R-------5-------", 36);
    }
    // A list of one: music box, shaker and kick wait for the second half, and adding `first` here
    // would bring them in from the start.
    for (const Span span : {last}) {
        // Eight notes a bar, up and back down. A seventh chord has notes 0 to 3, so 4 goes one
        // beyond it.
        score.Arpeggio(musicBox, span, "0-1-2-3-4-3-2-1-", 72);
        score.Drum(shaker, span, "..o...o...o...o.");
        score.Drum(kick, span, "x.........x.....");
    }
    // The tail takes 3.5 s to fall by 60 dB, longer than a bar of 2.86 s, so each chord still
    // rings faintly under the next.
    return std::move(score).Finish({.reverbSeconds = 3.5, .reverbDamping = 0.45f, .reverbLevel = 0.9f,
                                    .echoSteps = 3, .echoFeedback = 0.45f});
}

namespace {

// The parts several worlds share, each world tuning them its own way.
std::unique_ptr<Instrument> Kick(double startHz, double endHz, float decay) {
    // Callers choose only the pitch drop and how long the body rings. The fixed values are heard
    // in Forest, Beach, Desert, Volcano, Cave and Sky, so a change here alters all of those songs.
    return MakeDrum({.startHz = startHz, .endHz = endHz, .drop = 0.03f, .bodyDecay = decay,
                     .noiseFilter = DrumSound::Filter::Low, .noiseHz = 1500, .noiseDecay = 0.005f, .noiseLevel = 0.2f,
                     .length = 0.5f});
}
// Noise alone, with its pitch and decay left to the caller: Beach and Sky use it as a shaker,
// while Snow raises it to 9000 Hz and doubles Beach's decay to 0.06 s for its bells.
std::unique_ptr<Instrument> Shaker(double hz, float decay) {
    return MakeDrum({.noiseFilter = DrumSound::Filter::High, .noiseHz = hz, .noiseQ = 1, .noiseDecay = decay,
                     .noiseLevel = 1, .attack = 0.006f, .length = 0.15f});
}
// Only the decay varies: Volcano's 0.15 s makes short, punchy notes for its busy line, and Sky's
// 0.4 s suits long held ones. Beach lies between them.
std::unique_ptr<Instrument> FmBass(float decay) {
    return MakeFm({.ratio = 1, .index = 1.1f, .indexFloor = 0.2f, .indexDecay = 0.08f,
                   .envelope = {.attack = 0.004f, .decay = decay, .sustain = 0.5f, .release = 0.05f}});
}

}  // namespace

// Twenty-four bars, about 58 s at 100 beats a minute.
Track Forest() {
    Score score({.bpm = 100, .beatsPerBar = 4, .stepsPerBeat = 4, .swing = 0.1}, {.tonic = 9, .mode = kDorian});
    const int flute = score.AddPart(
        MakeWind({.harmonics = {1, 0.2f, 0.08f}, .breath = 0.3f, .vibratoCents = 12,
                  .envelope = {.attack = 0.04f, .decay = 0.2f, .sustain = 0.75f, .release = 0.15f}}),
        {.level = 0, .reverb = 0.45f, .echo = 0.25f});
    const int marimba = score.AddPart(
        MakeMallet({.partials = {{1, 1, 0.5f}, {3.93, 0.25f, 0.1f}}, .attack = 0.002f}), {.level = -5, .reverb = 0.4f});
    const int pad = score.AddPart(
        MakePad({.cutoff = 900, .detuneCents = 7, .envelope = {.attack = 0.8f, .decay = 1, .sustain = 0.8f, .release = 1}}),
        {.level = -9, .reverb = 0.5f});
    const int bass = score.AddPart(MakeString({.brightness = 0.2f, .sustain = 1.5f, .damping = 0.1f, .position = 0.3f}),
                                   {.level = -5, .reverb = 0.1f});
    const int woodblock = score.AddPart(
        MakeDrum({.startHz = 900, .endHz = 850, .drop = 0.01f, .bodyDecay = 0.03f, .length = 0.15f}),
        {.level = -16, .reverb = 0.3f});
    const int kick = score.AddPart(Kick(120, 50, 0.18f), {.level = -12, .reverb = 0.1f});

    const Span a = score.Section("Am | G | Am | Em | F | G | Am | Am");
    const Span b = score.Section("C | G | Am | Em | F | G | Em | Am");
    const Span c = score.Section("F | G | Am | Am | F | G | Dm | E");
    const MelodyStyle tune{.low = 64, .high = 84, .start = 76, .cells = {"x-x-", "x---", "x-xx", "x--x", "x-.-"},
                           .ending = "x-------", .leap = 0.2f, .legato = 0.9f};
    score.Melody(flute, a, tune, 11, "ABAC", Cadence::Open);
    // Each section has its own seed, so each gets a tune of its own. Meadow does the opposite and
    // shares one seed to bring its tune back.
    score.Melody(flute, b, tune, 12, "ABAC", Cadence::Close);
    score.Melody(flute, c, tune, 13, "AABC", Cadence::Open);
    for (const Span span : {a, b, c}) {
        score.Arpeggio(marimba, span, "0.1.2.1.0.1.2.3.", 57);
        score.Chords(pad, span, "x---------------", 60);
        // The root on beats 1 and 3 is held for six steps and the fifth follows on the last two.
        // The lowest pitch, 33, is an A, the tonic of the song.
        score.Bass(bass, span, "R-----5-R-----5-", 33);
        score.Drum(woodblock, span, "..x...x...x...x.", "..x...x...x.x.xx");
    }
    // The kick stays out of the first section, so the song gains weight from the ninth bar on.
    for (const Span span : {b, c}) score.Drum(kick, span, "x.......x.......");
    return std::move(score).Finish({.reverbSeconds = 2.4, .reverbLevel = 0.85f, .echoSteps = 3, .echoFeedback = 0.3f});
}

// Twenty-four bars, about 51 s at 112 beats a minute. The last section ends on C, which leads back
// to the opening F.
Track Beach() {
    Score score({.bpm = 112, .beatsPerBar = 4, .stepsPerBeat = 4, .swing = 0.2}, {.tonic = 5, .mode = kMajor});
    const int steel = score.AddPart(
        MakeMallet({.partials = {{1, 1, 0.35f}, {2, 0.5f, 0.2f}, {3, 0.2f, 0.08f}, {4.2, 0.1f, 0.04f}}, .attack = 0.002f}),
        {.level = 0, .reverb = 0.3f, .echo = 0.2f});
    const int ukulele = score.AddPart(MakeString({.brightness = 0.6f, .sustain = 0.8f, .damping = 0.1f, .position = 0.18f}),
                                      {.level = -6, .reverb = 0.25f});
    const int bass = score.AddPart(FmBass(0.25f), {.level = -4, .reverb = 0.05f});
    const int kick = score.AddPart(Kick(150, 55, 0.15f), {.level = -8, .reverb = 0.05f});
    const int conga = score.AddPart(
        MakeDrum({.startHz = 320, .endHz = 260, .drop = 0.02f, .bodyDecay = 0.09f, .noiseHz = 1500,
                  .noiseDecay = 0.01f, .noiseLevel = 0.2f, .length = 0.3f}),
        {.level = -11, .reverb = 0.2f});
    const int shaker = score.AddPart(Shaker(7000, 0.03f), {.level = -19, .reverb = 0.1f});

    const Span a = score.Section("F | Bb | C | F | F | Bb | C | C");
    const Span b = score.Section("Dm | Bb | F | C | Dm | Bb | C | F");
    const Span c = score.Section("Bb | C | Am | Dm | Bb | C | F | C");
    // This ending has two notes of one beat each where the other songs hold a single one, so
    // phrases close with a little step.
    const MelodyStyle tune{.low = 65, .high = 86, .start = 77, .cells = {"x-xx", "x.x-", "x-x-", ".xx-", "x--x"},
                           .ending = "x---x---", .leap = 0.25f, .legato = 0.7f};
    score.Melody(steel, a, tune, 21, "ABAC", Cadence::Open);
    score.Melody(steel, b, tune, 22, "ABAC", Cadence::Close);
    score.Melody(steel, c, tune, 23, "AABC", Cadence::Open);
    for (const Span span : {a, b, c}) {
        score.Chords(ukulele, span, "..x-.x..x.x-.x..", 62);
        score.Bass(bass, span, "R..5..R.R..5..O.", 36);
        // Kicks on steps 0, 6 and 8 are the very steps on which the bass plays its root, so the
        // two must be changed together to stay locked.
        score.Drum(kick, span, "x.....x.x.......");
        score.Drum(conga, span, "...x..x....x.xx.");
        score.Drum(shaker, span, "o.xoo.xoo.xoo.xo");
    }
    return std::move(score).Finish({.reverbSeconds = 1.2, .reverbLevel = 0.7f, .echoSteps = 3, .echoFeedback = 0.25f});
}

// Sixteen bars, exactly 40 s at 96 beats a minute. There is no bass part: a pad centred on the low
// E at 52 holds the bottom instead.
Track Desert() {
    Score score({.bpm = 96, .beatsPerBar = 4, .stepsPerBeat = 4}, {.tonic = 4, .mode = kPhrygianDominant});
    const int reed = score.AddPart(
        MakeWind({.harmonics = {1, 0.5f, 0.35f, 0.2f, 0.1f}, .breath = 0.2f, .vibratoCents = 20,
                  .envelope = {.attack = 0.03f, .decay = 0.2f, .sustain = 0.8f, .release = 0.1f}}),
        {.level = 0, .reverb = 0.35f, .echo = 0.3f});
    const int oud = score.AddPart(MakeString({.brightness = 0.5f, .sustain = 1.6f, .damping = 0.2f, .position = 0.15f}),
                                  {.level = -5, .reverb = 0.3f});
    const int drone = score.AddPart(
        MakePad({.cutoff = 700, .detuneCents = 5, .envelope = {.attack = 1.2f, .decay = 1, .sustain = 0.9f, .release = 1}}),
        {.level = -12, .reverb = 0.4f});
    const int doum = score.AddPart(Kick(110, 60, 0.22f), {.level = -8, .reverb = 0.15f});
    const int tek = score.AddPart(
        MakeDrum({.startHz = 500, .endHz = 420, .drop = 0.01f, .bodyDecay = 0.04f, .bodyLevel = 0.5f,
                  .noiseHz = 3500, .noiseDecay = 0.03f, .noiseLevel = 0.7f, .length = 0.2f}),
        {.level = -13, .reverb = 0.25f});

    const Span a = score.Section("E | F | E | Dm | E | F | G F | E");
    const Span b = score.Section("Am | G | F | E | Am | G | F | E");
    const MelodyStyle tune{.low = 64, .high = 83, .start = 71, .cells = {"x-x-", "xxx-", "x---", "x-xx", "x--x"},
                           .ending = "x-------", .leap = 0.15f, .legato = 0.95f};
    score.Melody(reed, a, tune, 31, "ABAC", Cadence::Close);
    // Both halves of this section run Am, G, F, E, so the repeated A phrase is heard first over Am
    // and G, then over F and E.
    score.Melody(reed, b, tune, 32, "AABC", Cadence::Open);
    for (const Span span : {a, b}) {
        score.Arpeggio(oud, span, "0.0.1.2.0.0.2.1.", 52);
        score.Chords(drone, span, "x---------------", 52);
        // The last bar adds strokes on steps 12 and 14 to push into the next section.
        score.Drum(doum, span, "x.....x...x.....", "x.....x...x.x.x.");
        score.Drum(tek, span, "..x.x...x.x.x...");
    }
    return std::move(score).Finish({.reverbSeconds = 2.2, .reverbLevel = 0.8f, .echoSteps = 3, .echoFeedback = 0.35f});
}

// Twenty-four bars, about 44 s at 132 beats a minute. All three sections end on A, the dominant of
// D minor, and all three tunes end open, so the song never settles before it loops.
Track Volcano() {
    Score score({.bpm = 132, .beatsPerBar = 4, .stepsPerBeat = 4}, {.tonic = 2, .mode = kMinor});
    const int lead = score.AddPart(
        MakeFm({.ratio = 2, .index = 2.2f, .indexFloor = 0.8f, .indexDecay = 0.15f,
                .envelope = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.6f, .release = 0.08f}}),
        {.level = 0, .reverb = 0.25f, .echo = 0.2f});
    const int brass = score.AddPart(
        MakePad({.cutoff = 1800, .detuneCents = 12, .envelope = {.attack = 0.03f, .decay = 0.3f, .sustain = 0.7f, .release = 0.2f}}),
        {.level = -6, .reverb = 0.3f});
    const int bass = score.AddPart(FmBass(0.15f), {.level = -2, .reverb = 0.05f});
    const int kick = score.AddPart(Kick(140, 45, 0.2f), {.level = -5, .reverb = 0.05f});
    const int tom = score.AddPart(
        MakeDrum({.startHz = 180, .endHz = 90, .drop = 0.05f, .bodyDecay = 0.2f, .noiseHz = 1200, .noiseDecay = 0.03f,
                  .noiseLevel = 0.3f, .length = 0.5f}),
        {.level = -9, .reverb = 0.25f});
    const int snare = score.AddPart(
        MakeDrum({.startHz = 210, .endHz = 170, .drop = 0.02f, .bodyDecay = 0.05f, .bodyLevel = 0.5f,
                  .noiseHz = 2500, .noiseQ = 0.6, .noiseDecay = 0.09f, .noiseLevel = 1, .length = 0.4f}),
        {.level = -10, .reverb = 0.25f});

    const Span a = score.Section("Dm | Dm | Bb | C | Dm | Dm | Bb | A");
    const Span b = score.Section("Gm | Dm | Bb | A | Gm | Dm | Bb C | A");
    const Span c = score.Section("Dm | C | Bb | A | Dm | C | Bb | A");
    const MelodyStyle tune{.low = 62, .high = 81, .start = 69, .cells = {"x.x.", "xx-x", "x-x-", "x---", "x.xx"},
                           .ending = "x-------", .leap = 0.3f, .legato = 0.75f};
    score.Melody(lead, a, tune, 41, "ABAC", Cadence::Open);
    score.Melody(lead, b, tune, 42, "ABAC", Cadence::Open);
    score.Melody(lead, c, tune, 43, "AABC", Cadence::Open);
    for (const Span span : {a, b, c}) {
        score.Chords(brass, span, "x--.x--.x-x-x---", 60);
        // The lowest pitch, 26, is the D at about 37 Hz, ten semitones below the 36 used in most
        // of the other songs' bass lines.
        score.Bass(bass, span, "R.RR.RR.R.RR5.O.", 26);
        // Hits on steps 0, 3, 6, 8, 11 and 14 group each half bar as 3 + 3 + 2, which pulls
        // against the snare's steady beats 2 and 4.
        score.Drum(kick, span, "x..x..x.x..x..x.");
        score.Drum(snare, span, "....x.......x...", "....x.......xxxx");
    }
    // Two pickup notes close each ordinary bar, and the last bar grows them into a longer fill,
    // where steps 12 to 15 double the snare's run.
    for (const Span span : {b, c}) score.Drum(tom, span, "..............xx", "........x.x.xxxx");
    return std::move(score).Finish({.reverbSeconds = 1.4, .reverbLevel = 0.7f, .echoSteps = 3, .echoFeedback = 0.25f});
}

// Sixteen bars, about 46 s at 84 beats a minute, with a sparse tune and long tails to fill the
// gaps.
Track Cave() {
    Score score({.bpm = 84, .beatsPerBar = 4, .stepsPerBeat = 4}, {.tonic = 2, .mode = kMinor});
    const int drops = score.AddPart(
        MakeMallet({.partials = {{1, 1, 0.6f}, {2.76, 0.3f, 0.15f}, {5.4, 0.1f, 0.05f}}, .attack = 0.001f}),
        {.level = 0, .reverb = 0.6f, .echo = 0.5f});
    const int pad = score.AddPart(
        MakePad({.cutoff = 650, .detuneCents = 10, .envelope = {.attack = 1.5f, .decay = 1, .sustain = 0.9f, .release = 2}}),
        {.level = -6, .reverb = 0.6f});
    const int bass = score.AddPart(
        MakeWind({.harmonics = {1, 0.2f}, .envelope = {.attack = 0.08f, .decay = 0.5f, .sustain = 0.8f, .release = 0.5f}}),
        {.level = -6, .reverb = 0.3f});
    const int knock = score.AddPart(Kick(90, 50, 0.25f), {.level = -12, .reverb = 0.4f});
    // The pitch rises, from 1800 to 2600 Hz, where the other drums given a start and an end fall;
    // that upward chirp makes it a drop of water.
    const int drip = score.AddPart(
        MakeDrum({.startHz = 1800, .endHz = 2600, .drop = 0.02f, .bodyDecay = 0.04f, .length = 0.15f}),
        {.level = -18, .reverb = 0.7f});

    const Span a = score.Section("Dm | Bb | Gm | A | Dm | Bb | Gm | A");
    const Span b = score.Section("Bb | F | Gm | Dm | Bb | F | Gm A | Dm");
    // The highest leap chance of all the songs and the lowest legato: wide jumps between short
    // notes, with the room left to join them up.
    const MelodyStyle tune{.low = 62, .high = 86, .start = 74, .cells = {"x---", "x-x-", "----", "x--x", "x---"},
                           .ending = "x-----------", .leap = 0.35f, .legato = 0.6f};
    score.Melody(drops, a, tune, 51, "ABAC", Cadence::Open);
    score.Melody(drops, b, tune, 52, "ABAC", Cadence::Close);
    for (const Span span : {a, b}) {
        score.Chords(pad, span, "x---------------", 57);
        score.Bass(bass, span, "R-------R---5---", 38);
        score.Drum(knock, span, "x.........x.....");
        score.Drum(drip, span, ".......x.....x..", "...x...x.x......");
    }
    // Four echo steps are one whole beat, about 0.71 s, so repeats fall in time with the tune, and
    // half feedback keeps several of them audible.
    return std::move(score).Finish({.reverbSeconds = 4, .reverbDamping = 0.5f, .reverbLevel = 1, .echoSteps = 4,
                                    .echoFeedback = 0.5f});
}

// Twenty-four bars of three beats, about 33 s at 132 a minute. Two steps to a beat make patterns
// six characters long.
Track Snow() {
    // A slow waltz on a music box and soft strings.
    Score score({.bpm = 132, .beatsPerBar = 3, .stepsPerBeat = 2}, {.tonic = 7, .mode = kMajor});
    const int box = score.AddPart(
        MakeFm({.ratio = 3.5, .index = 0.6f, .indexDecay = 0.2f,
                .envelope = {.attack = 0.002f, .decay = 1.2f, .sustain = 0, .release = 0.4f}}),
        {.level = 0, .reverb = 0.55f, .echo = 0.25f});
    const int celesta = score.AddPart(
        MakeMallet({.partials = {{1, 1, 0.7f}, {4, 0.2f, 0.2f}}, .attack = 0.002f}), {.level = -6, .reverb = 0.5f});
    const int strings = score.AddPart(
        MakePad({.cutoff = 1300, .detuneCents = 6, .envelope = {.attack = 0.6f, .decay = 1, .sustain = 0.85f, .release = 1.2f}}),
        {.level = -8, .reverb = 0.5f});
    const int bass = score.AddPart(MakeString({.brightness = 0.2f, .sustain = 2, .damping = 0.2f, .position = 0.3f}),
                                   {.level = -6, .reverb = 0.2f});
    const int bells = score.AddPart(Shaker(9000, 0.06f), {.level = -22, .reverb = 0.5f});

    const Span a = score.Section("G | Em | C | D | G | Em | Am | D");
    const Span b = score.Section("C | D | Bm | Em | C | D | G | G");
    // The seventh bar's two chords get three steps each, so D enters at step 3, in the middle of
    // the second beat.
    const Span c = score.Section("Em | C | G | D | Em | C | Am D | G");
    // Cells have two characters. In -x the note before is held over the beat and a new one starts
    // half a beat late. The ending fills the second bar of each phrase.
    const MelodyStyle tune{.low = 67, .high = 88, .start = 79, .cells = {"x-", "xx", "x-", "-x"}, .ending = "x-----",
                           .leap = 0.25f, .legato = 0.9f};
    score.Melody(box, a, tune, 61, "ABAC", Cadence::Open);
    score.Melody(box, b, tune, 62, "ABAC", Cadence::Close);
    score.Melody(box, c, tune, 63, "AABC", Cadence::Close);
    for (const Span span : {a, b, c}) {
        // The waltz figure: root on the first beat, fifth on the other two. In the shared bar Am
        // and D, the last fifth falls on step 4 and so belongs to D.
        score.Bass(bass, span, "R-5-5-", 43);
        score.Chords(strings, span, "x-----", 62);
        score.Drum(bells, span, "..o.o.");
        score.Arpeggio(celesta, span, "0.1.2.", 67);
    }
    // Two echo steps are one beat here, about 0.45 s.
    return std::move(score).Finish({.reverbSeconds = 3, .reverbDamping = 0.35f, .reverbLevel = 0.9f, .echoSteps = 2,
                                    .echoFeedback = 0.35f});
}

// Twenty-four bars, about 53 s at 108 beats a minute. The last section closes on D, the chord the
// song opens with, so it comes to rest before it loops.
Track Sky() {
    Score score({.bpm = 108, .beatsPerBar = 4, .stepsPerBeat = 4, .swing = 0.08}, {.tonic = 2, .mode = kLydian});
    const int whistle = score.AddPart(
        MakeWind({.harmonics = {1, 0.05f}, .breath = 0.12f, .vibratoCents = 16,
                  .envelope = {.attack = 0.02f, .decay = 0.15f, .sustain = 0.8f, .release = 0.12f}}),
        {.level = 0, .reverb = 0.5f, .echo = 0.3f});
    const int harp = score.AddPart(MakeString({.brightness = 0.7f, .sustain = 2.5f, .damping = 0.4f, .position = 0.12f}),
                                   {.level = -5, .reverb = 0.45f});
    const int pad = score.AddPart(
        MakePad({.cutoff = 1600, .detuneCents = 9, .envelope = {.attack = 0.7f, .decay = 1, .sustain = 0.85f, .release = 1.2f}}),
        {.level = -9, .reverb = 0.5f});
    const int bass = score.AddPart(FmBass(0.4f), {.level = -6, .reverb = 0.1f});
    const int kick = score.AddPart(Kick(120, 50, 0.15f), {.level = -12, .reverb = 0.1f});
    const int shaker = score.AddPart(Shaker(8000, 0.035f), {.level = -20, .reverb = 0.2f});

    const Span a = score.Section("D | E | D | E | Bm | E | G | A");
    const Span b = score.Section("G | A | F#m | Bm | G | A | D | D");
    const Span c = score.Section("D | E | Bm | G | D | E | G A | D");
    // 78 is an F sharp, the third of the opening D chord, so the first section starts there; over
    // the G that opens the second, it moves up to 79.
    const MelodyStyle tune{.low = 69, .high = 90, .start = 78, .cells = {"x---", "x-x-", "x-xx", "x--x", "x-.-"},
                           .ending = "x-------", .leap = 0.3f, .legato = 0.9f};
    score.Melody(whistle, a, tune, 71, "ABAC", Cadence::Open);
    score.Melody(whistle, b, tune, 72, "ABAC", Cadence::Close);
    score.Melody(whistle, c, tune, 73, "AABC", Cadence::Close);
    for (const Span span : {a, b, c}) {
        score.Arpeggio(harp, span, "0.1.2.3.4.3.2.1.", 62);
        // Struck again at step 8, which is where the second chord of the shared bar G and A
        // begins, so both chords are heard.
        score.Chords(pad, span, "x-------x-------", 64);
        score.Bass(bass, span, "R-----5-R-------", 38);
        score.Drum(shaker, span, "..o...o...o...o.");
    }
    // The kick joins from the second section on, as in Forest.
    for (const Span span : {b, c}) score.Drum(kick, span, "x.......x.......");
    return std::move(score).Finish({.reverbSeconds = 2.5, .reverbLevel = 0.85f, .echoSteps = 3, .echoFeedback = 0.35f});
}

}  // namespace df::synth
