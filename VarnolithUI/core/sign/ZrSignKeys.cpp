#include "core/sign/ZrSignKeys.h"

#include "VarnolithSignKeys.h"
#include "core/sign/SslHandles.h"

#include <openssl/core_names.h>
#include <openssl/rsa.h>

namespace {

struct KeyValues {
    const unsigned char* modulus;
    size_t modulusLength;
    const unsigned char* exponent;
    size_t exponentLength;
};

KeyValues ValuesOf(SignKey key)
{
    using namespace signkeys;
    switch (key) {
    case SignKey::Trailer:
        return {kTrailerModulus, sizeof(kTrailerModulus), kTrailerExponent, sizeof(kTrailerExponent)};
    case SignKey::Container:
        return {kContainerModulus, sizeof(kContainerModulus), kContainerExponent, sizeof(kContainerExponent)};
    case SignKey::Resource:
        break;
    }
    return {kResourceModulus, sizeof(kResourceModulus), kResourceExponent, sizeof(kResourceExponent)};
}

static_assert(sizeof(signkeys::kTrailerModulus) <= SIGNKEY_MAX_BYTES, "trailer key size");

UniquePkey MakePublicKey(const KeyValues& values)
{
    UniqueBignum n(BN_bin2bn(values.modulus, static_cast<int>(values.modulusLength), nullptr));
    UniqueBignum e(BN_bin2bn(values.exponent, static_cast<int>(values.exponentLength), nullptr));
    UniqueParamBuild build(OSSL_PARAM_BLD_new());
    if (!n || !e || !build || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get())
        || !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return nullptr;
    UniqueParams params(OSSL_PARAM_BLD_to_param(build.get()));
    UniquePkeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1)
        return nullptr;
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
        return nullptr;
    return UniquePkey(key);
}

} // namespace

bool OpenSignature(SignKey key, const BYTE* signature, size_t length, BYTE (&data)[SIGNKEY_MAX_BYTES],
                   size_t* dataLength)
{
    *dataLength = 0;
    KeyValues values = ValuesOf(key);
    // A signature is a number below the modulus.
    if (!signature || length == 0 || length > values.modulusLength)
        return false;
    UniquePkey publicKey = MakePublicKey(values);
    if (!publicKey)
        return false;
    UniquePkeyContext context(EVP_PKEY_CTX_new(publicKey.get(), nullptr));
    if (!context || EVP_PKEY_verify_recover_init(context.get()) != 1
        || EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1)
        return false;
    size_t opened = sizeof(data);
    if (EVP_PKEY_verify_recover(context.get(), data, &opened, signature, length) != 1)
        return false;
    *dataLength = opened;
    return true;
}
