#include "toolkit/graf.h"

#include <cassert>
#include <cstdio>
#include <memory>
#include <new>

#include "core/config.h"
#include "platform/graphics.h"
#include "platform/text_log.h"
#include "toolkit/window.h"

unsigned char* Gr0 = nullptr;
unsigned char* Gr1 = nullptr;
unsigned char* Gro = nullptr;

namespace {

// The size a block is used with is 16 bits wide.
constexpr long kMaxBlock = 65535;

// Bytes obtained for each slot's block.
long slot_size[3] = { 0, 0, 0 };

int slot_index(int ntk)
{
    return ntk == 0 ? 0 : ntk == 1 ? 1 : 2;
}

unsigned char*& slot(int index)
{
    return index == 0 ? Gr0 : index == 1 ? Gr1 : Gro;
}

void empty_slot(int index)
{
    delete[] slot(index);
    slot(index) = nullptr;
    slot_size[index] = 0;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

long graf_block_size(long w, long h)
{
    const long planes = kcr == 1 ? 4 : 1;
    return 2 * ((w / 16 + 1) * planes * h + 2);
}

void StartGraf()
{
    Gr0 = nullptr;
    Gr1 = nullptr;
    Gro = nullptr;
    for (long& size : slot_size)
        size = 0;
}

int LoadGraf(unsigned char* Gr, const char* NameFileGr, int ntk)
{
    const int index = slot_index(ntk);
    // Callers pass the slot's own block, so that a reload can reuse it.
    assert(Gr == slot(index));
    (void)Gr;

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(NameFileGr, "rb"));
    unsigned char header[4];
    if (!file || std::fread(header, 1, 4, file.get()) != 4) {
        // A missing picture is no error: the slot is simply empty.
        empty_slot(index);
        return 0;
    }
    const long w = header[1] * 256L + header[0] + 1;
    const long h = header[3] * 256L + header[2] + 1;
    const long nb = graf_block_size(w, h);
    if (nb > kMaxBlock) {
        empty_slot(index);
        return kGrafNoMemory;
    }
    if (nb > slot_size[index]) {
        // The first load of the slot, or a picture larger than the block:
        // a fresh block, zeroed so that a short file shows no stale memory.
        empty_slot(index);
        unsigned char* block = new (std::nothrow) unsigned char[nb]();
        if (!block)
            return kGrafNoMemory;
        slot(index) = block;
        slot_size[index] = nb;
    }
    std::rewind(file.get());
    // A file shorter than nb fills what it holds; the rest keeps its bytes.
    const size_t got = std::fread(slot(index), 1, static_cast<size_t>(nb), file.get());
    (void)got;
    return 0;
}

int OutGraf(const unsigned char* Gr, int numWind, int dx, int dy)
{
    (void)numWind;
    if (!Gr)
        return 0;
    putimage(WindXmin + dx + Dx, WindYmin + dy + Dy, Gr, COPY_PUT);
    text_log::note_image(WindXmin + dx + Dx, WindYmin + dy + Dy, Gr);
    return 1;
}

void NullGraf()
{
    for (int index = 0; index < 3; ++index)
        empty_slot(index);
}
