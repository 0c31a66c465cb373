/*
 * Makes a P-256 key and a certificate signed with that same key, and saves both as PEM files. The
 * constructor settles the paths and calls write, which fills in the certificate, adds the
 * extensions and signs it before saving. Signing has to follow all other changes, because the
 * signature covers them.
 */
#include "TestCertificate.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace engine::testing {
namespace {

// Lets unique_ptr free the OpenSSL object, also when an ASSERT leaves the function early.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

void addExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    ASSERT_TRUE(extension) << value;
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses)
    : _certificateFile(_folder.file("server.crt")), _keyFile(_folder.file("server.key")) {
    write(dnsNames, ipAddresses);
}

// The ASSERT macros return from the function they stand in, which works in a void function but not
// in a constructor.
void TestCertificate::write(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses) {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    ASSERT_TRUE(key);
    std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
    X509* cert = certificate.get();
    // X.509 counts versions from zero: 2 means version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past allows for clocks that differ a little.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    const std::string commonName = dnsNames.empty() ? "test server" : dnsNames.front();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    std::string alternatives;
    // The names a and b give "DNS:a,DNS:b": the comma goes before every entry but the first.
    for (const std::string& dns : dnsNames) alternatives += (alternatives.empty() ? "DNS:" : ",DNS:") + dns;
    for (const std::string& ip : ipAddresses) alternatives += (alternatives.empty() ? "IP:" : ",IP:") + ip;
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    if (!alternatives.empty()) addExtension(cert, NID_subject_alt_name, alternatives);
    ASSERT_GT(X509_sign(cert, key.get(), EVP_sha256()), 0);

    // The files are closed, and so flushed, when write returns, before the constructor hands the
    // object to its user.
    std::unique_ptr<FILE, FileCloser> certificateOut(std::fopen(_certificateFile.c_str(), "w"));
    std::unique_ptr<FILE, FileCloser> keyOut(std::fopen(_keyFile.c_str(), "w"));
    ASSERT_TRUE(certificateOut && keyOut);
    ASSERT_EQ(PEM_write_X509(certificateOut.get(), cert), 1);
    ASSERT_EQ(PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr), 1);
}

}  // namespace engine::testing
