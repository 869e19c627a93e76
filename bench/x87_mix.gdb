# The x87 instructions of one ComputeRadius call, counted by stepping through it in the
# benchmarks' executable (build/bench: bench/run builds it, with its debug information):
#
#   gdb -q -batch -x bench/x87_mix.gdb -ex 'x87_mix defaults' build/bench/earthradius_bench
#
# The argument names the case of ComputeRadiusOf (defaults, two_solutions, no_solution);
# it prints every x87 mnemonic with its count, the most frequent first. X87PassOf in
# bench/computation_bench.cc issues the defaults' count of the computing ones.
set pagination off
set confirm off
set suppress-cli-notifications on
python
import collections
import gdb


class X87Mix(gdb.Command):
    """x87_mix CASE: the x87 instructions one ComputeRadius call of CASE executes."""

    def __init__(self):
        super().__init__("x87_mix", gdb.COMMAND_USER)

    def invoke(self, argument, from_tty):
        case = argument.strip() or "defaults"
        gdb.execute("break ComputeRadius(TypedObservation const&, ApproxLatitudes const&)",
                    to_string=True)
        gdb.execute(f"run --benchmark_filter=ComputeRadiusOf/{case}$ --benchmark_min_time=0.0001",
                    to_string=True)
        # Step until the call returns to its caller: the return address with the stack
        # popped past it.
        entry_sp = int(gdb.parse_and_eval("$sp"))
        caller = int(gdb.parse_and_eval("*(unsigned long *)$sp"))
        architecture = gdb.selected_frame().architecture()
        counts = collections.Counter()
        steps = 0
        while True:
            pc = int(gdb.parse_and_eval("$pc"))
            if pc == caller and int(gdb.parse_and_eval("$sp")) > entry_sp:
                break
            mnemonic = architecture.disassemble(pc)[0]["asm"].split()[0]
            if mnemonic.startswith("f"):
                counts[mnemonic] += 1
            steps += 1
            gdb.execute("stepi", to_string=True)
        print(f"ComputeRadiusOf/{case}: {steps} instructions, {sum(counts.values())} x87")
        for mnemonic, count in counts.most_common():
            print(f"  {mnemonic:8} {count}")
        gdb.execute("kill", to_string=True)


X87Mix()
end
