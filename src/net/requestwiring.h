#pragma once

// Connects the numbered requests and the data queries to the connection module, so that
// udpset and getSQL reach the server through it.

class Tdmhttp;

// From now on requests and queries travel through `http`; they stop (and are logged as not
// sent) once it is destroyed.
void ConnectRequestTransports(Tdmhttp *http);
