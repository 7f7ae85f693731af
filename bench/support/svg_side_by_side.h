// The SVG document with glyph outlines against its text form (outlines off), timed side by side in one program:
// each round writes the same work once in each form, in turn, each on its own clock (the thread's processor time,
// which other programs on the machine do not stretch), so that both forms meet the same caches and heap. The
// counters give each form's time per round and their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>

#include "platform/fonts/program_fonts.h"
#include "platform/profile.h"

namespace qxbench {

// The processor time of the calling thread in nanoseconds.
inline int64_t ThreadNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The SVG option "SVGExportEmbedQXFonts" while the object lives; the default (outlines on) holds again afterwards.
class SvgOutlines {
public:
    explicit SvgOutlines(bool on) { AppProfile().WriteInt("ImpExpOptions", "SVGExportEmbedQXFonts", on ? 1 : 0); }
    ~SvgOutlines() { AppProfile().DeleteKey("ImpExpOptions", "SVGExportEmbedQXFonts"); }
    SvgOutlines(const SvgOutlines&) = delete;
    SvgOutlines& operator=(const SvgOutlines&) = delete;
};

// The program's own fonts beside the benchmark program, registered once, as the program registers them at start:
// the outlines then come from the faces a user's documents are drawn in.
inline void UseProgramFonts() {
    static const bool registered = RegisterProgramFonts();
    (void)registered;
}

// Runs `work` (a callable taking no argument, false when something was not written) once with outlines and once
// without per benchmark iteration, the form that goes first alternating. Counters: "outline_ms" and "text_ms" per
// round, "outline_over_text" their ratio.
template <class Work>
void SvgOutlineOverText(benchmark::State& state, Work&& work) {
    int64_t spent[2] = {};
    bool outlinesFirst = false;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool outlines = (pass == 0) == outlinesFirst;
            const SvgOutlines option(outlines);
            const int64_t start = ThreadNanoseconds();
            const bool ok = work();
            spent[outlines ? 1 : 0] += ThreadNanoseconds() - start;
            if (!ok) {
                state.SkipWithError("an SVG document was not written");
                return;
            }
        }
        outlinesFirst = !outlinesFirst;
    }
    const auto ms = [&](int64_t ns) { return static_cast<double>(ns) / 1e6 / static_cast<double>(state.iterations()); };
    state.counters["text_ms"] = ms(spent[0]);
    state.counters["outline_ms"] = ms(spent[1]);
    state.counters["outline_over_text"] =
        spent[0] > 0 ? static_cast<double>(spent[1]) / static_cast<double>(spent[0]) : 0.0;
}

}  // namespace qxbench
