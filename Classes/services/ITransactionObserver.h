#pragma once
// Told of every billing result, on the main thread. Observers register with the store and remove
// themselves before they are destroyed; they may remove themselves while being told.
#include "services/ETransactionStatus.h"

class ITransactionObserver {
public:
    virtual void TransactionStatusChanged(const int& product, const ETransactionStatus& status) = 0;

protected:
    ~ITransactionObserver() = default;
};
