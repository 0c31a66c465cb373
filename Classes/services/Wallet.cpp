/*
 * Keeps the player's coin balance and sells products for coins. The balance is the sum of two
 * stored numbers, the settled coins and the offline coins the game server has yet to confirm, and
 * no copy is kept in the object. Without a user, finds and purchases change the settled coins on
 * the spot; with one, they go through RazuzezEvuder, and the server decides a purchase. Changes
 * made here are flushed to the store before the delegates hear of them.
 */
#include "services/Wallet.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/FBUserDefault.h"
#include "app/Singleton.h"
#include "engine/Log.h"
#include "codes/EPurchaseProduct.h"
#include "services/RazuzezEvuder.h"
#include "services/Ulvaris.h"

namespace {
// Used while the store has no coins entry, so a new player starts with 30.
constexpr int kDefaultCoins = 30;
const char* const kCoinsKey = "coins";
const char* const kOfflineCoinsKey = "offline_coins";

// Coin price and report name by product id, from ProductExtraTime to ProductBomb.
constexpr signed char kPrices[] = {8, 8, 0, 14, 16, 12, 12, 9, 20, 0, 0, 0, 0, 0, 15, 10};
const char* const kNames[] = {"EXTRA_TIME", "EXTRA_SHOTS", "", "MAGIC", "SNIPER", "FIREBALL", "MULTICOLOR",
                              "FULL_LIVE", "", "", "", "", "", "", "OUT_OF", "COTTON"};
// Product ids index both tables directly, starting at 0: id 3 costs 14 and is reported as MAGIC.
constexpr int kProducts = ProductBomb + 1;
static_assert(std::size(kPrices) == kProducts && std::size(kNames) == kProducts, "one entry per product");

bool hasUser() { return !FBUserDefault::getInstance()->getUserId().empty(); }

// A function-local static is built on first use, so registration works whatever the order in which
// other files' statics are initialized.
Wallet::ContentProvider& contentProvider() {
    static Wallet::ContentProvider provider;
    return provider;
}

void provideContent(int product) {
    if (contentProvider()) {
        contentProvider()(product);
        return;
    }
    engine::log(engine::LogLevel::Warning, "Wallet", "no content provider is registered: product %d gives nothing",
                product);
}
}  // namespace

void Wallet::SetContentProvider(ContentProvider provider) { contentProvider() = std::move(provider); }

Wallet* Wallet::getInstance() {
    return Singleton<Wallet>::get([] { return new Wallet(); });
}

void Wallet::resetInstance() { Singleton<Wallet>::reset(); }

Wallet::Wallet() : m_packs{9, 30, 95, 200, 630} {}

int Wallet::GetCoinsCount() const {
    FBUserDefault* store = FBUserDefault::getInstance();
    // Summed in 64 bits, since two large int values could overflow before the cap applies.
    const int64_t total = int64_t{store->getIntegerForKey(kCoinsKey, kDefaultCoins)} +
                          store->getIntegerForKey(kOfflineCoinsKey, 0);
    return static_cast<int>(std::min<int64_t>(total, kMaxCoins));
}

void Wallet::SetCoinsCount(const int& count) {
    FBUserDefault* store = FBUserDefault::getInstance();
    // Compares and writes the settled coins alone; an unchanged value causes no flush and no
    // notification.
    if (store->getIntegerForKey(kCoinsKey, kDefaultCoins) == count) return;
    store->setIntegerForKey(kCoinsKey, count);
    FlushUserDefaults();
    notify();
}

void Wallet::FoundCoins(const int& amount, const char* source) {
    Ulvaris::getInstance()->ReportWalletOperation(EWalletOperationCoinsFound, "SingleItem", "", amount, "Coins",
                                                  source ? source : "", "Coins Buy", "", "Coins",
                                                  EWalletResultSuccess, "");
    if (!hasUser()) {
        SetCoinsCount(GetCoinsCount() + amount);
        return;
    }
    FBUserDefault* store = FBUserDefault::getInstance();
    // The find counts at once: with 30 settled coins and none offline, finding 9 leaves 30
    // settled, stores 9 offline and shows 39.
    store->setIntegerForKey(kOfflineCoinsKey, store->getIntegerForKey(kOfflineCoinsKey, 0) + amount);
    FlushUserDefaults();
    notify();
    // The client adds the offline coins to the update and settles them when the server confirms.
    RazuzezEvuder::getInstance()->buUpdateServerData({}, 0, 0, [](const buUpdateData&, const fbEErrorCode&) {});
}

// Needs a user already set, because FoundCoins otherwise adds to the very entry that is zeroed
// next. With 30 settled coins, none offline and a prize of 50, 80 go to the offline coins before
// the settled ones become 0, so the total ends at 80.
void Wallet::WelcomeNewPlayer(int prize) {
    FoundCoins(GetCoinsCount() + prize, "ServerUpdate");
    SetCoinsCount(0);
}

// Refusals that need no server come first: no price, then too few coins, then no connection. A
// balance equal to the price is enough.
void Wallet::BuyProduct(const int& product, const PurchaseCallback& callback, const char* source) {
    if (m_testAnswer) {
        m_testAnswer(product, callback);
        return;
    }
    const int price = GetProductPrice(product);
    const int balance = GetCoinsCount();
    if (price <= 0) {
        // Only products with a coin price are sold for coins.
        reportPurchase(product, source, "Not for sale");
        if (callback) callback(CoinsPurchaseNotEnoughCoins);
        return;
    }
    if (balance < price) {
        reportPurchase(product, source, "Not enough coins");
        if (callback) callback(CoinsPurchaseNotEnoughCoins);
        return;
    }
    // No account to charge, so the sale completes inside this call: 30 coins less 14 for product 3
    // leave 16.
    if (!hasUser()) {
        provideContent(product);
        SetCoinsCount(balance - price);
        reportPurchase(product, source, nullptr);
        if (callback) callback(CoinsPurchaseBought);
        return;
    }
    RazuzezEvuder* client = RazuzezEvuder::getInstance();
    if (!client->buHasInternetConnection()) {
        reportPurchase(product, source, "No internet connection");
        if (callback) callback(CoinsPurchaseNoConnection);
        return;
    }
    // Copied because the reply may come after the caller's source text is gone.
    const std::string from = source ? source : "";
    // The client's reply handling has already brought the stored balance in line with the server.
    client->buUpdateServerData({}, 0, -price, [product, from, callback](const buUpdateData& data,
                                                                              const fbEErrorCode& code) {
        // Looked up afresh instead of capturing this, as the instance may have been reset while
        // the request was under way.
        const Wallet* wallet = Wallet::getInstance();
        ECoinsPurchaseStatus status = CoinsPurchaseBought;
        // Any failure code is reported as a lost connection, and the content is given out only
        // after the server has accepted the charge.
        if (code != fbErrorSuccess) {
            wallet->reportPurchase(product, from.c_str(), "No internet connection");
            status = CoinsPurchaseNoConnection;
        } else if (data.legal) {
            provideContent(product);
            wallet->reportPurchase(product, from.c_str(), nullptr);
        } else {
            wallet->reportPurchase(product, from.c_str(), "Not enough coins");
            status = CoinsPurchaseNotEnoughCoins;
        }
        if (callback) callback(status);
    });
}

// A null failure means the purchase succeeded.
void Wallet::reportPurchase(int product, const char* source, const char* failure) const {
    Ulvaris::getInstance()->ReportWalletOperation(
        EWalletOperationCoinsSpent, "SingleItem", "", GetProductPrice(product), "Coins", source ? source : "",
        "Boost Buy", "", GetProductName(product), failure ? EWalletResultFailure : EWalletResultSuccess,
        failure ? failure : "");
}

// Ids outside the table cost 0, which BuyProduct refuses as not for sale.
int Wallet::GetProductPrice(const int& product) const {
    return product >= 0 && product < kProducts ? kPrices[product] : 0;
}

const char* Wallet::GetProductName(const int& product) const {
    return product >= 0 && product < kProducts ? kNames[product] : "";
}

// Adding a delegate twice has no effect. The pointers are not owned, so a delegate must be removed
// before it is destroyed.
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

void Wallet::notify() {
    const int balance = GetCoinsCount();
    // Iterating over a copy lets a delegate add or remove delegates from its callback; one removed
    // during the round is still called in it, so it must stay alive until the round ends.
    const std::vector<ICoinsCountChanged*> delegates = m_delegates;
    for (ICoinsCountChanged* delegate : delegates) delegate->OnCoinsCountChanged(this, balance);
}
