#pragma once
// Owners for the libcrypto objects the signature check uses.
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>

template <class T, void (*Free)(T*)>
struct SslDeleter {
    void operator()(T* p) const { Free(p); }
};

using UniqueBignum = std::unique_ptr<BIGNUM, SslDeleter<BIGNUM, BN_free>>;
using UniqueParamBuild = std::unique_ptr<OSSL_PARAM_BLD, SslDeleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using UniqueParams = std::unique_ptr<OSSL_PARAM, SslDeleter<OSSL_PARAM, OSSL_PARAM_free>>;
using UniquePkey = std::unique_ptr<EVP_PKEY, SslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using UniquePkeyContext = std::unique_ptr<EVP_PKEY_CTX, SslDeleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using UniqueDigestContext = std::unique_ptr<EVP_MD_CTX, SslDeleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
