/*
 * Declares the benchmarks' entry points, which take no arguments and print their own figures, with
 * the timing and printing helpers they share.
 */
#pragma once

#include <QString>
#include <functional>

// Measures fn by running it `iterations` times; returns nanoseconds per run.
double bench_ns(int iterations, const std::function<void()> &fn);
// Both times are in nanoseconds. The baseline is often a 60 Hz frame, 16.7e6, but can be another
// measured time.
void bench_print(const QString &name, double ns_per_run, double baseline_ns = 0.0);

void bench_network();
void bench_logging();
void bench_avatar();
void bench_services();
void bench_dice_throw();
void bench_bg_dice();
void bench_ludo();
void bench_game_manager();
void bench_updates();
void bench_idle();
void bench_startup();
void bench_memory();
void bench_sign_in();
void bench_backgammon();
void bench_ludo_match();
void bench_snakes();
void bench_snl_board();
void bench_overlays();
void bench_report_shot();
void bench_living();
void bench_flood();
void bench_living_board();
void bench_snl_living();
void bench_ludo_living();
void bench_cave();
void bench_local_service();
void bench_match_memory();
void bench_match_rest();
void bench_progression();
