#include "services/Wallet.h"

#include <algorithm>
#include <memory>

#include "app/FBUserDefault.h"

namespace {
constexpr int kDefaultCoins = 30;
const char* const kCoinsKey = "coins";
const char* const kOfflineCoinsKey = "offline_coins";

constexpr signed char kPrices[] = {8, 8, 0, 14, 16, 12, 12, 9, 20, 0, 0, 0, 0, 0, 15, 10};
const char* const kNames[] = {"EXTRA_TIME", "EXTRA_SHOTS", "", "MAGIC", "SNIPER", "FIREBALL", "MULTICOLOR",
                              "FULL_LIVE", "", "", "", "", "", "", "OUT_OF", "COTTON"};
constexpr int kProducts = 16;

std::unique_ptr<Wallet>& instance() {
    static std::unique_ptr<Wallet> wallet;
    return wallet;
}
}  // namespace

Wallet* Wallet::getInstance() {
    if (!instance()) instance().reset(new Wallet());
    return instance().get();
}

void Wallet::resetInstance() { instance().reset(); }

Wallet::Wallet() : m_packs{9, 30, 95, 200, 630} {}

int Wallet::GetCoinsCount() const {
    FBUserDefault* store = FBUserDefault::getInstance();
    return store->getIntegerForKey(kCoinsKey, kDefaultCoins) + store->getIntegerForKey(kOfflineCoinsKey, 0);
}

void Wallet::SetCoinsCount(const int& count) {
    FBUserDefault* store = FBUserDefault::getInstance();
    if (store->getIntegerForKey(kCoinsKey, kDefaultCoins) == count) return;
    store->setIntegerForKey(kCoinsKey, count);
    FlushUserDefaults();
    notify(count);
}

void Wallet::FoundCoins(const int& amount, const char*) { SetCoinsCount(GetCoinsCount() + amount); }

void Wallet::BuyProduct(const int& product, const PurchaseCallback& callback, const char*) {
    if (m_testAnswer) {
        m_testAnswer(product, callback);
        return;
    }
    const int price = GetProductPrice(product);
    const int balance = GetCoinsCount();
    if (balance < price) {
        if (callback) callback(CoinsPurchaseNotEnoughCoins);
        return;
    }
    SetCoinsCount(balance - price);
    if (callback) callback(CoinsPurchaseBought);
}

int Wallet::GetProductPrice(const int& product) const {
    return product >= 0 && product < kProducts ? kPrices[product] : 0;
}

const char* Wallet::GetProductName(const int& product) const {
    return product >= 0 && product < kProducts ? kNames[product] : "";
}

void Wallet::AddDelegate(ICoinsCountChanged* delegate) {
    if (std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

bool Wallet::RemoveDelegate(ICoinsCountChanged* delegate) {
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it == m_delegates.end()) return false;
    m_delegates.erase(it);
    return true;
}

void Wallet::notify(int count) {
    const std::vector<ICoinsCountChanged*> delegates = m_delegates;
    for (ICoinsCountChanged* delegate : delegates) delegate->OnCoinsCountChanged(this, count);
}
