/*
 * The kind and message that ReportFailure is given for each of the three arithmetic faults.
 */
#include "Runtime/fault_system.h"

const FaultWords kInvalidOperationWords = {"EInvalidOp",
                                           "Ung\xFC"
                                           "ltige Gleitkommaoperation"};
const FaultWords kZeroDivideWords = {"EZeroDivide", "Gleitkommadivision durch Null"};
// The literal ends after \xFC because the hex escape would otherwise take in the "be" of "berlauf"
// as digits.
const FaultWords kOverflowWords = {"EOverflow",
                                   "Gleitkomma\xFC"
                                   "berlauf"};
