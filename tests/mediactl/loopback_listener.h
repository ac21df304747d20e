// A listener on the loopback address that notices whoever reaches it: a TCP connection
// (http, https, rtmp, rtsp, tcp) or a UDP datagram (udp, rtp) on the same port.
#pragma once

class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return m_port; }
    // Whether anyone connected or sent since the last call. Both arrive in the kernel as
    // the sender makes the call, so once a load has returned, nothing of it is still on
    // its way.
    bool SomeoneReachedIt() const;

private:
    int m_tcp = -1;
    int m_udp = -1;
    int m_port = 0;
};
