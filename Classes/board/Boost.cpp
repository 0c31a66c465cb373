#include "board/Boost.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <memory>

#include "board/ICountChanged.h"
#include "codes/BoostTable.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

// The stored text is cJSON's formatted print of {"count": n}, the same text the services' JSON
// converter writes for that dictionary; it is made here with cJSON itself so that the board does not
// depend on the services.
namespace {
constexpr const char* kCountName = "count";

struct JsonDeleter {
    void operator()(cJSON* node) const { cJSON_Delete(node); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

// The last member of that name, as a dictionary made from the text keeps it; null when absent.
const cJSON* lastMember(const cJSON* object, const char* name) {
    const cJSON* found = nullptr;
    for (const cJSON* member = object->child; member; member = member->next) {
        if (member->string && std::string(member->string) == name) found = member;
    }
    return found;
}
}  // namespace

std::string Boost::KeyFor(BoostTypes type) {
    const BoostRow* row = FindBoostRow(type);
    return row ? row->countKey : std::to_string(static_cast<int>(type)) + "_boost";
}

void Boost::Grant(BoostTypes type, int amount, ICountChanged* listener) {
    Boost record(type, listener, KeyFor(type));
    record.Load();
    record.SetCount(record.GetCount() + amount);
    record.Save();
}

Boost::Boost(const BoostTypes& type, ICountChanged* listener, const std::string& key)
    : m_type(type), m_key(key), m_listener(listener) {}

const int& Boost::GetCount() const { return m_count; }

void Boost::SetCount(const int& count) {
    m_count = count;
    if (m_listener) m_listener->OnCountChanged(this, count);
}

void Boost::Save() {
    JsonPtr object(cJSON_CreateObject());
    cJSON_AddNumberToObject(object.get(), kCountName, m_count);
    char* text = cJSON_Print(object.get());
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(m_key.c_str(), text ? text : "");
    std::free(text);
    store->flush();
}

bool Boost::Load() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(m_key.c_str(), "");
    if (text.empty()) return false;
    JsonPtr root(cJSON_Parse(text.c_str()));
    const cJSON* number = cJSON_IsObject(root.get()) ? lastMember(root.get(), kCountName) : nullptr;
    if (!cJSON_IsNumber(number)) {
        engine::log(engine::LogLevel::Warning, "Boost", "no count in the text stored under %s; keeping %d", m_key.c_str(),
                    m_count);
        return false;
    }
    // cJSON saturates a number beyond an int and truncates a fraction toward zero.
    m_count = number->valueint;
    if (m_listener) m_listener->OnCountChanged(this, m_count);
    return true;
}
