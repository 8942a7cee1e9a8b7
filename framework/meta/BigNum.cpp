/*
 * Keeps one arbitrary-precision amount per UID and reports each successful change through an
 * event. The map is created by the first Add, so the other methods treat its absence as an empty
 * store.
 */
#include "framework/meta/BigNum.h"

#include "framework/core/Utils.h"
#include "platform/core/Log.h"

namespace Vornkit {

std::shared_ptr<BigNum> BigNum::Copy(const BigNum* other) {
    return other ? std::make_shared<BigNum>(*other) : std::make_shared<BigNum>();
}

void BigNum::ApplyCoef(float coef) {
    if (coef == 1.f) return;
    // Integer arithmetic keeps large amounts exact: 7 scaled by 1.5 is 7 * 150 = 1050, then 1050 /
    // 100 gives 10.
    mpz_class k = RoundToInt(static_cast<double>(coef * 100.f));
    Amount = Amount * k;
    mpz_tdiv_q_ui(Amount.get_mpz_t(), Amount.get_mpz_t(), 100);
}

std::string BigNum::ToString() const {
    return "BigNum [ " + UID + " , " + Amount.get_str() + " ]";
}

BigNumPtr BigNumStore::Get(std::string_view uid) const {
    if (!uid.empty() && BigData) {
        auto it = BigData->find(std::string(uid));
        if (it != BigData->end()) return it->second;
    }
    return std::make_shared<BigNum>(std::string(uid), 0);
}

bool BigNumStore::Add(const BigNum* addMe) {
    if (!addMe || addMe->UID.empty()) return false;
    if (!BigData) BigData = std::make_unique<std::map<std::string, BigNumPtr>>();
    // Indexing creates a null entry for a new UID, which the copy below fills, keeping the
    // caller's object separate from the store.
    BigNumPtr& stored = (*BigData)[addMe->UID];
    if (stored)
        stored->Amount += addMe->Amount;
    else
        stored = BigNum::Copy(addMe);
    EventOnBigNumChange.invoke(stored, *addMe);
    return true;
}

bool BigNumStore::Remove(const BigNum* removeMe) {
    if (!removeMe || removeMe->UID.empty() || !BigData || BigData->empty()) return false;
    auto it = BigData->find(removeMe->UID);
    if (it == BigData->end()) {
        engine::log::error("Unable remove BigNum -> there is no such number!");
        return false;
    }
    // The balance is not compared here: removing 5 from 3 leaves -2. Has is the separate check.
    it->second->Amount -= removeMe->Amount;
    EventOnBigNumChange.invoke(it->second, *removeMe);
    return true;
}

bool BigNumStore::Has(const BigNum* num) const {
    if (!num || num->UID.empty() || !BigData) return false;
    auto it = BigData->find(num->UID);
    return it != BigData->end() && it->second->Amount >= num->Amount;
}

} // namespace Vornkit
