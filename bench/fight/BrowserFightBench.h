#pragma once
// The browser build's bench page (index.html?bench=fight): the fight frame of the heaviest level
// timed in WebAssembly, to compare with bench_fight's BM_FightFrame on the same machine.

namespace bench {

// Runs the fight, prints the frame times to the console and shows them on the page; returns
// the exit code.
int runBrowserFightBench();

} // namespace bench
