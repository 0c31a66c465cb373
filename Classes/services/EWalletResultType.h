/*
 * Success is 0, so a result tested as a boolean reads true on failure.
 */
#pragma once

enum EWalletResultType {
    EWalletResultSuccess = 0,
    EWalletResultFailure = 1,
};
