#pragma once
// A key and a self-signed certificate made at test time (P-256), written as PEM files into a
// fresh folder: a server presents them, and a client that is told to trust the certificate file
// accepts the server only for the names the certificate was made for.
#include <string>
#include <vector>

#include "TempDir.h"

namespace engine::testing {

class TestCertificate {
public:
    // `dnsNames` and `ipAddresses` become the certificate's subject alternative names.
    explicit TestCertificate(const std::vector<std::string>& dnsNames,
                             const std::vector<std::string>& ipAddresses = {});

    const std::string& certificateFile() const { return _certificateFile; }
    const std::string& keyFile() const { return _keyFile; }

private:
    void write(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses);

    TempDir _folder;
    std::string _certificateFile;
    std::string _keyFile;
};

}  // namespace engine::testing
