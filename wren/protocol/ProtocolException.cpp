#include "wren/protocol/ProtocolException.h"

// The class has no run-time class between it and the framework's exception.
IMPLEMENT_DYNCREATE(ProtocolException, CException)

UINT ProtocolException::MessageIdFor(int error, int link, UINT previous) {
    switch (error) {
        case 101:
            return 2303;  // "Handchecking error."
        case 102:
            return 2304;  // "Connection error."
        case 103:
            return 2305;  // "Checksum error CPAP-->PC."
        case 104:
            return 2306;  // "Checksum error PC-->CPAP."
        case 105:
            return 2307;  // "Incorrect command format."
        case 106:
            return 2308;  // "A value in the command is not correct"
        case 107:
            return 2309;  // "Inapropriate context of command."
        case 108:
            return 2310;  // "Unknown command."
        case 109:
            return 2311;  // "Incorrect Date/hour. Please re-program it"
        case 110:
            return 2312;  // "Unknown error code."
        case 112:
            return 2315;
        case 116:
            return 2317;
        case 117:
            return 2316;
        case 118:
            return 2318;
        case 119:
            return 2319;
        case 120:
            return 2330;
        case 121:
            return 2320;
        case 122:
            return 2321;
        case 123:
            return 2322;
        case 124:
            return 2323;
        case 125:
            return 2324;
        case 126:
            return 2325;
        case 127:
            return 2326;
        case 128:
            return 2328;
        case 131:
            return 2327;
        case 133:
            return 2329;
        case 111:
            switch (link) {
                case 1:
                    return 2360;  // "Timeout error."
                case 2:
                    return 2361;  // "Serial port does not exist."
                case 3:
                    return 2362;  // "Serial port still in use."
                case 5:
                    return 2363;  // "No connection ..."
                case 6:
                    return previous;
                case 258:
                    return 2415;  // "SI read time out"
                case 259:
                    return 2416;  // "SI write time out"
                case 260:
                    return 2418;  // "Bad link (checksum received is bad)"
                case 261:
                    return 2419;  // "Device answer doesn't match the PC command"
                case 262:
                    return 2420;  // "Answer bytes are missing"
                case 263:
                case 264:
                    return 2421;  // "No registered device detected on USB!"
                default:
                    return 2313;  // "Protocol Unknown Error"
            }
        default:
            return 2560;  // "Unknown error."
    }
}
