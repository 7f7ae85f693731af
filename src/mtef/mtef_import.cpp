/*
 * Turns MTEF input into QXF text, letting the first data byte choose between the two readers. All
 * steps share the one MtefState(), which is reset before and after a run and receives the reason
 * for a failure. The readers write to a local text, and `out` gets it only after the size and load
 * checks have passed.
 */
#include "mtef/mtef_import.h"

#include "mtef/mtef_qxf.h"
#include "mtef/mtef_records.h"
#include "mtef/mtef_state.h"
#include "mtef/mtef_v3.h"
#include "mtef/mtef_v5.h"

namespace {

bool Finish(MtefReaderState& state, bool read, mystring& text, mystring& out) {
    state.ResetReading();
    if (!read) {
        out.Empty();
        return false;
    }
    out.Append(text);
    return true;
}

}  // namespace

bool mtef_import(const void* data, size_t length, bool isText, mystring& out) {
    MtefReaderState& state = MtefState();
    state.ResetReading();
    state.failure.clear();
    state.failureOffset = 0;
    if (isText) {
        if (mtef_decode_text(static_cast<const char*>(data), length) != 1) {
            state.ResetReading();
            return false;
        }
    } else if (data == nullptr || length == 0 || length > MtefReaderState::kMaxData) {
        state.Fail(length == 0 || data == nullptr ? "no data" : "the data is longer than 16 MiB");
        // `out` fills both text parameters here; with `read` false Finish only empties it and
        // never appends it to itself.
        return Finish(state, false, out, out);
    } else {
        state.SetData(static_cast<const uint8_t*>(data), length);
    }
    state.LoadDefaults();
    mystring text;
    bool read = false;
    switch (state.data.empty() ? 0 : state.data[0]) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 101: read = mtef_read_v3(text); break;
    case 5: read = mtef_read_v5(text); break;
    default: state.Fail("an unknown MTEF version"); break;
    }
    if (read && text.GetLength() > kMtefMaxOutput) {
        read = false;
        state.Fail("the text grows beyond 16 MiB");
    }
    if (read && !qxf_text_loads(text)) {
        read = false;
        state.Fail("the text written does not load");
    }
    return Finish(state, read, text, out);
}
