#include "heron/document/DataFactory.h"

#include <deque>
#include <mutex>

#include "heron/document/ModuleClasses.h"

namespace heron {
namespace {

struct Table {
    Table() {
        for (const ModuleClasses& row : ModuleClassTable()) entries.push_back(row.data);
    }
    std::mutex lock;
    // The modules' classes join here as their data objects come into the tree. A deque keeps the
    // entries in place as others are added.
    std::deque<DataClass> entries;
};

Table& Classes() {
    static Table table;
    return table;
}

}  // namespace

bool DataClassServes(const DataClass& entry, int code) {
    return code >= entry.firstCode && code <= entry.lastCode && (code - entry.firstCode) % 10 == 0;
}

const DataClass* FindDataClass(int code) {
    Table& table = Classes();
    std::lock_guard guard(table.lock);
    for (auto it = table.entries.rbegin(); it != table.entries.rend(); ++it)
        if (DataClassServes(*it, code)) return &*it;
    return nullptr;
}

const DataClass* FindDataClassOf(const CPPCData& data) {
    Table& table = Classes();
    std::lock_guard guard(table.lock);
    for (auto it = table.entries.rbegin(); it != table.entries.rend(); ++it)
        if (*it->type == typeid(data)) return &*it;
    return nullptr;
}

void RegisterDataClass(const DataClass& entry) {
    Table& table = Classes();
    std::lock_guard guard(table.lock);
    table.entries.push_back(entry);
}

}  // namespace heron
