#include "benches.h"

void bench_network() {}
