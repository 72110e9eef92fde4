#include "benches.h"

void bench_logging() {}
