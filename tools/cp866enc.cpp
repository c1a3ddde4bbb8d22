// cp866enc IN OUT: encodes the UTF-8 text file IN into code page 866 as OUT.
#include <cstdio>
#include <string>

#include "tools/lib/cp866_encoder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: cp866enc IN OUT\n", stderr);
        return 2;
    }
    std::string message;
    const int status = encode_cp866_file(argv[1], argv[2], message);
    if (status != 0)
        std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
