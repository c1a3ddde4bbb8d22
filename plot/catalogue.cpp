#include "plot/catalogue.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/errors.h"
#include "platform/dostext.h"

equations origins[14];
equation origin;
int16_t N_prim;

namespace {

constexpr int16_t kEquations = 13;
constexpr size_t kWordMax = 49;

// Reads one head word ("%s") and keeps at most 49 characters of it; the rest
// of a longer word is skipped so that the numbers still start where they
// should. A missing word leaves `dest` as it was.
void read_head_word(DosScanner& in, char (&dest)[50])
{
    std::string word;
    if (!in.read_word(word, std::string::npos))
        return;
    if (word.size() > kWordMax)
        word.resize(kWordMax);
    std::memcpy(dest, word.data(), word.size());
    dest[word.size()] = '\0';
}

// "%f" into one variable shared by all the reads: a number that cannot be
// read leaves the value of the last one that could.
class NumberReader {
public:
    explicit NumberReader(DosScanner& in)
        : m_in(in)
    { }
    float next()
    {
        float v;
        if (m_in.read_float(v))
            m_last = v;
        return m_last;
    }

private:
    DosScanner& m_in;
    float m_last = 0;
};

} // namespace

void origin_conditions(int16_t number_equation)
{
    std::vector<uint8_t> data;
    if (read_dos_text("data_eq.dat", data) != DosReadResult::ok) {
        // The program goes on without a catalogue.
        report_file_error(100, "data_eq.dat", false);
        Error(100);
        return;
    }
    DosScanner in(data);
    read_head_word(in, origin.text1);
    read_head_word(in, origin.text2);

    // The table has room for 13 equations, whatever the caller asks for.
    const int count = std::clamp<int>(number_equation, 0, kEquations);
    NumberReader number(in);
    for (int n = 1; n <= count; ++n) {
        equations& e = origins[n];
        // The ranges too pass through a 32-bit float.
        e.step = number.next();
        e.minX = number.next();
        e.maxX = number.next();
        e.minY = number.next();
        e.maxY = number.next();
        e.H0 = number.next();
        e.E0 = number.next();
        e.hmin = number.next();
        e.hmax = number.next();
        e.emin = number.next();
        e.emax = number.next();
    }
}

void init_current_conditions(int16_t number_equation)
{
    if (number_equation < 1 || number_equation > kEquations)
        return;
    const equations& e = origins[number_equation];
    origin.step = e.step;
    origin.minX = e.minX;
    origin.maxX = e.maxX;
    origin.minY = e.minY;
    origin.maxY = e.maxY;
    origin.H0 = e.H0;
    origin.E0 = e.E0;
    origin.hmin = e.hmin;
    origin.hmax = e.hmax;
    origin.emin = e.emin;
    origin.emax = e.emax;
}

void catalogue_reset()
{
    for (auto& e : origins)
        e = equations {};
    origin = equation {};
    N_prim = 0;
}
