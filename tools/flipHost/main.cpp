// flipHost [--register]: shows a form that places two flip picture controls half a second apart.
// With --register it first registers the control library built beside it.
#include "frmFlipHost.h"

#include "com/Hosting.h"

#include <cstdio>

int main(int argc, char **argv)
{
    forms::Application program(argc, argv, QStringLiteral("flipHost"));
    if (argc == 2 && QByteArray(argv[1]) == "--register") {
        const com::HRESULT result = com::registerLibrary(QStringLiteral(FLIP_PICTURE_LIBRARY));
        if (com::failed(result)) {
            std::fprintf(stderr, "flipHost: registering %s failed: 0x%08X\n", FLIP_PICTURE_LIBRARY, unsigned(result));
            return 1;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: flipHost [--register]\n");
        return 2;
    }
    return program.run<frmFlipHost>();
}
