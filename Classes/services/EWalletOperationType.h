/*
 * Tells a gain of coins (0) from a spending of coins (1).
 */
#pragma once

enum EWalletOperationType {
    EWalletOperationCoinsFound = 0,
    EWalletOperationCoinsSpent = 1,
};
