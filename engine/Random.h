// The program's one random sequence. The Windows runtime's rand keeps its
// state per thread, so a seed given on the UI thread would not reach the job
// threads (each would start from the same fixed state); this sequence has the
// classic rand recurrence and 15-bit output, and one state that every thread
// draws from.
#pragma once

// Start-up seeds it once, from the clock.
void SeedRandom(unsigned int seed);
// The next value of the sequence, 0 to 32767. Safe when threads draw at once:
// each value is handed out once.
int RandomValue();
