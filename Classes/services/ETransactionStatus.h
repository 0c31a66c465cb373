#pragma once
#include <cstdint>

// The state of a store purchase as the billing reports it.
enum ETransactionStatus : int32_t {
    TransactionPurchasing = 0,
    TransactionFailed = 1,
    TransactionCancelled = 2,
    TransactionComplete = 3,
    // A second completion code; the content is granted as for a completed purchase.
    TransactionCompleteAgain = 4,
};
