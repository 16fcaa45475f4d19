// registrationWorker STORE INDEX ROUNDS: registers and unregisters test class INDEX in the store
// ROUNDS times, then leaves it registered when INDEX is even. Exits 1 when any change failed.
#include "../com/ComTestLibrary.h"
#include "com/RegistrationStore.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    com::RegistrationStore store(QString::fromLocal8Bit(argv[1]));
    const int index = std::atoi(argv[2]);
    const int rounds = std::atoi(argv[3]);
    const com::ControlLibrary library = comTestLibrary(std::uint32_t(index));
    const QString server = QStringLiteral("/libraries/worker%1.ocx").arg(index);
    for (int round = 0; round < rounds; ++round) {
        for (const com::HRESULT result : {store.add(library, server), store.remove(library)}) {
            if (com::failed(result)) {
                std::fprintf(stderr, "worker %d: a change failed with 0x%08X\n", index, unsigned(result));
                return 1;
            }
        }
    }
    if (index % 2 == 0 && com::failed(store.add(library, server)))
        return 1;
    return 0;
}
