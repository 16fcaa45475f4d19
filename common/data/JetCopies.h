#pragma once

namespace forms::provider {

// What the Jet provider's copies of whole tables into SQLite have done so far in this process
// (see JetProvider.cpp): copies scheduled, finished and abandoned, the slices of the event loop
// they ran in, and the commands answered on them.
struct JetCopyCounts {
    int scheduled = 0;
    int finished = 0;
    int abandoned = 0;
    int slices = 0;
    int answered = 0;
};
JetCopyCounts jetCopyCounts();

// Whether a copy is waiting for the event loop or in progress.
bool jetCopiesPending();

// Forgets every copy, finished or not, and removes its file.
void dropJetCopies();

} // namespace forms::provider
