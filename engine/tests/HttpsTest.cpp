/*
 * Checks which server certificates HttpClient accepts, using a TLS server and certificates made
 * for each test. get() carries a request through send, wait and frame step in one call, so the
 * Outcome it returns is already filled in. Trust is set on the client with setCaFile() and has to
 * be in place before get(). The refusal cases also check that the server recorded no request,
 * which shows that the connection ended before any HTTP data was sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTest.h"
#include "TestCertificate.h"
#include "TestHttpServer.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::testing::TestCertificate;
using engine::testing::TestHttpServer;

struct Outcome {
    bool succeed = false;
    std::string body;
    std::string error;
};

class HttpsTest : public engine::testing::EngineTest {
protected:
    std::shared_ptr<Outcome> get(const std::string& url) {
        auto outcome = std::make_shared<Outcome>();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::GET);
        request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
            outcome->succeed = response->isSucceed();
            outcome->body.assign(response->getResponseData().begin(), response->getResponseData().end());
            outcome->error = response->getErrorBuffer();
        });
        HttpClient::getInstance()->send(request);
        HttpClient::getInstance()->waitForTransfers();
        runner.step();
        return outcome;
    }
};

TEST_F(HttpsTest, TrustedCertificateForTheHostIsAccepted) {
    // Names both the host and the loopback address, so the check passes whichever of them the
    // server puts in its URL.
    TestCertificate certificate({"localhost"}, {"127.0.0.1"});
    TestHttpServer server(&certificate);
    server.setHandler([](const TestHttpServer::Request&) { return TestHttpServer::Reply(200, "secure"); });
    HttpClient::getInstance()->setCaFile(certificate.certificateFile());
    const auto outcome = get(server.url("/me"));
    EXPECT_TRUE(outcome->succeed) << outcome->error;
    EXPECT_EQ(outcome->body, "secure");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpsTest, UntrustedCertificateIsRefused) {
    TestCertificate certificate({"localhost"}, {"127.0.0.1"});
    TestHttpServer server(&certificate);
    // No CA file is set here, so trust is the one thing missing; the certificate itself matches
    // the host.
    const auto outcome = get(server.url("/me"));
    EXPECT_FALSE(outcome->succeed);
    // Ties the failure to certificate checking, since a refused connection would also leave
    // succeed false.
    EXPECT_NE(outcome->error.find("certificate"), std::string::npos) << outcome->error;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpsTest, TrustedCertificateForAnotherHostIsRefused) {
    TestCertificate certificate({"graph.example"});
    TestHttpServer server(&certificate);
    // The certificate is trusted, so the name mismatch alone must cause the refusal.
    HttpClient::getInstance()->setCaFile(certificate.certificateFile());
    const auto outcome = get(server.url("/me"));
    EXPECT_FALSE(outcome->succeed);
    EXPECT_FALSE(outcome->error.empty());
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
