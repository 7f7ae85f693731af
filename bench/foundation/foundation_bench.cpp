// Speed and memory of the foundation types. Targets (Release, one core): 10^6 one-byte appends <= 20 ms; Hash of
// 1 MiB <= 3 ms; Find in 1 MiB <= 5 ms; 100,000 hash-table Set + 100,000 Lookup <= 60 ms; the compressed container
// on 1 MiB of QXF-like text: compress <= 40 ms, decompress <= 10 ms using at most the output block + 1 MiB.
// QX_BENCH_SMOKE=1 shrinks every size for the smoke run under ctest.
#include <benchmark/benchmark.h>

#include "support/bench_util.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/myclasshashtable.h"
#include "foundation/mystring.h"
#include "foundation/qxzip.h"

namespace {

using qxbench::Smoke;

// Integer division: in a smoke run 1,000,000 becomes 10,000 and 1 MiB (1,048,576) becomes 10,485.
size_t Scaled(size_t full) {
    return Smoke() ? full / 100 : full;
}

std::string QxfLikeText(size_t n) {
    // Rows of element commands and face names, varied so that DEFLATE does real work.
    std::string s;
    unsigned k = 1;
    while (s.size() < n) {
        // The unsigned arithmetic wraps, and k starts at 1 in each call, so equal sizes give equal
        // text and runs stay comparable. The first step gives k = 1103527590, hence the row
        // \C(70,3,1,0)\T(62,0,0,0) ending in \N(-15).
        k = k * 1103515245u + 12345u;
        s += "\\C(";
        s += std::to_string(32 + (k >> 16) % 200);
        s += ",3,1,0)\\T(";
        s += std::to_string((k >> 8) % 64);
        s += ",0,0,0)\\B(0,0){\\qf{Times New Roman}\\N(";
        // The cast to int comes before the subtraction, as an unsigned 0 - 15 would wrap. The
        // result lies in -15..15, which BM_Find1MiB relies on.
        s += std::to_string(static_cast<int>((k >> 4) % 31) - 15);
        s += ")}\r\n";
    }
    // The loop stops only after a whole row, so the text is cut back to exactly n bytes, possibly
    // in the middle of a row.
    s.resize(n);
    return s;
}

mystring BigString(size_t n) {
    const std::string text = QxfLikeText(n);
    mystring s;
    s.Append(text.data(), text.size());
    return s;
}

void BM_AppendOneByte(benchmark::State& state) {
    const size_t n = Scaled(1000000);
    for (auto _ : state) {
        // A new string in each iteration, so growth from empty and the release of the buffer are
        // both timed.
        mystring s;
        for (size_t i = 0; i < n; ++i) {
            s.AppendChar(static_cast<char>('a' + (i & 15)));
        }
        const uint32_t length = s.GetLength();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_AppendOneByte)->Unit(benchmark::kMillisecond);

void BM_Hash1MiB(benchmark::State& state) {
    mystring s = BigString(Scaled(1u << 20));
    for (auto _ : state) {
        // Cleared first, so that no iteration can be answered from a hash kept by the one before.
        s.ClearHash();
        const uint32_t h = s.Hash();
        benchmark::DoNotOptimize(h);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.GetLength()));
}
BENCHMARK(BM_Hash1MiB)->Unit(benchmark::kMillisecond);

void BM_Find1MiB(benchmark::State& state) {
    mystring s = BigString(Scaled(1u << 20));
    // A pattern with a long prefix that matches often, found only at the very end.
    const char* pattern = "\\B(0,0){\\qf{Times New Roman}\\N(99)}";
    // The generated rows never hold \N(99), as their numbers stop at 15, so the search must pass
    // every near match before it reaches this copy.
    s.Append(pattern);
    int32_t pos = 0;
    size_t hits = 0;
    for (auto _ : state) {
        hits += s.Find(pattern, std::strlen(pattern), &pos) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    // Guards the measurement: a match reported anywhere but at the appended copy would mean that
    // less than the whole text was searched.
    if (pos != static_cast<int32_t>(s.GetLength() - std::strlen(pattern))) {
        state.SkipWithError("pattern not found at the end");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.GetLength()));
}
BENCHMARK(BM_Find1MiB)->Unit(benchmark::kMillisecond);

struct Payload : myobj {
    int n = 0;
};

void BM_HashTableSetLookup(benchmark::State& state) {
    const size_t n = Scaled(100000);
    std::vector<mystring> keys(n);
    for (size_t i = 0; i < n; ++i) {
        keys[i] = "font-";
        // The multiplier is odd, so the products stay distinct after the cut to 32 bits: i = 0, 1,
        // 2 give font-0, font-2654435761 and font-1013904226. With distinct keys, n sets must
        // yield n hits below.
        keys[i].AppendUInt(static_cast<uint32_t>(i * 2654435761u));
    }
    Payload payload;
    for (auto _ : state) {
        myclasshashtable<Payload> table(false, false);
        for (size_t i = 0; i < n; ++i) {
            // The table gets pointers to keys and a payload that are declared outside the loop and
            // so outlive each table.
            table.Set(&keys[i], &payload);
        }
        size_t hits = 0;
        Payload* out = nullptr;
        for (size_t i = 0; i < n; ++i) {
            hits += table.Lookup(&keys[i], &out) ? 1 : 0;
        }
        if (hits != n) {
            state.SkipWithError("lookup missed");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n * 2));
}
BENCHMARK(BM_HashTableSetLookup)->Unit(benchmark::kMillisecond);

void BM_QxzipCompress1MiB(benchmark::State& state) {
    const std::string text = QxfLikeText(Scaled(1u << 20));
    size_t packed = 0;
    for (auto _ : state) {
        // The holder is used (freed) after the call, so the compression cannot be optimised away.
        qxzip_free(qxzip_compress(text.data(), text.size(), &packed));
    }
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QxzipCompress1MiB)->Unit(benchmark::kMillisecond);

// Tracks the most bytes the container code holds at once.
struct PeakCounter {
    static inline size_t live = 0;
    static inline size_t peak = 0;
    // Puts the requested size in front of the block and returns the address 16 bytes further on,
    // which preserves 16-byte alignment. The other two functions step back by 16 to read it. A
    // request for 100 bytes takes 116 from calloc but adds 100 to live, so the header is never
    // counted.
    static void* ZeroedAlloc(size_t count, size_t size) {
        auto* raw = static_cast<size_t*>(std::calloc(1, count * size + 16));
        if (raw == nullptr) {
            return nullptr;
        }
        *raw = count * size;
        live += *raw;
        peak = live > peak ? live : peak;
        return reinterpret_cast<char*>(raw) + 16;
    }
    static void* Reallocate(void* block, size_t size) {
        auto* raw = reinterpret_cast<size_t*>(static_cast<char*>(block) - 16);
        // Read before realloc, which may free the old block. If realloc fails, the old block and
        // the counts stay as they were.
        const size_t old = *raw;
        auto* moved = static_cast<size_t*>(std::realloc(raw, size + 16));
        if (moved == nullptr) {
            return nullptr;
        }
        // Growing a block from 100 to 250 bytes raises live by 150. Both copies that realloc may
        // hold while moving are not seen by the peak.
        live = live - old + size;
        *moved = size;
        peak = live > peak ? live : peak;
        return reinterpret_cast<char*>(moved) + 16;
    }
    static void Release(void* block) {
        if (block != nullptr) {
            auto* raw = reinterpret_cast<size_t*>(static_cast<char*>(block) - 16);
            live -= *raw;
            std::free(raw);
        }
    }
};

void BM_QxzipDecompress1MiB(benchmark::State& state) {
    const std::string text = QxfLikeText(Scaled(1u << 20));
    size_t packedSize = 0;
    qxzip_holder* packed = qxzip_compress(text.data(), text.size(), &packedSize);
    // Installed only after packing, so the packed input is neither counted nor given the 16-byte
    // header.
    const qxzip_allocator previous =
        qxzip_set_allocator({&PeakCounter::ZeroedAlloc, &PeakCounter::Reallocate, &PeakCounter::Release});
    PeakCounter::live = PeakCounter::peak = 0;
    size_t outLength = 0;
    for (auto _ : state) {
        qxzip_holder* h = qxzip_decompress(packed->data, packedSize, &outLength);
        if (h == nullptr) {
            state.SkipWithError("decompression failed");
            break;
        }
        qxzip_free(h);
    }
    // The previous functions must be back before packed is freed: Release would look for a size
    // header that this block never had.
    qxzip_set_allocator(previous);
    qxzip_free(packed);
    const double block = static_cast<double>(text.size() + 11);
    // Computed in double, so a peak below the block size shows as a negative number instead of
    // wrapping. The target of 1 MiB above the output block reads as 1024 here.
    state.counters["peak_over_output_KiB"] = (static_cast<double>(PeakCounter::peak) - block) / 1024.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_QxzipDecompress1MiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
