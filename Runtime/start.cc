/*
 * Runs the start-up steps in order: arithmetic faults, fault trap, console.
 */
#include "Runtime/start.h"

#include "Arith/extended.h"
#include "Runtime/console.h"
#include "Runtime/fault_system.h"

void RuntimeStart() {
  ExtendedArmFaults();
  FaultTrapStart();
  ConsoleStart();
}
