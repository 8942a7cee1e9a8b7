#pragma once
// Arbitrary-precision quantities by UID (GMP integers), and their store.
#include "platform/core/Event.h"

#include <gmpxx.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vornkit {

struct BigNum {
    std::string UID = "None";
    mpz_class Amount = 0;

    BigNum() = default;
    BigNum(std::string uid, mpz_class amount) : UID(std::move(uid)), Amount(std::move(amount)) {}
    // A copy of Other (the empty values for an absent one).
    static std::shared_ptr<BigNum> Copy(const BigNum* Other);
    // Scales by the coefficient in whole percent (round(Coef × 100), halves to even), truncating.
    void ApplyCoef(float Coef);
    // "BigNum [ {UID} , {Amount} ]".
    std::string ToString() const;
};
using BigNumPtr = std::shared_ptr<BigNum>;

class BigNumStore {
  public:
    std::unique_ptr<std::map<std::string, BigNumPtr>> BigData;
    // (stored number, the argument of the add or remove)
    engine::Event<const BigNumPtr&, const BigNum&> EventOnBigNumChange;

    // The stored number, or a new unstored one with that UID and 0.
    BigNumPtr Get(std::string_view UID) const;
    bool Add(const BigNum* AddMe);
    bool Remove(const BigNum* RemoveMe);
    bool Has(const BigNum* Num) const;
};

} // namespace Vornkit
