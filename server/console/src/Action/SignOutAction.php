<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;

final class SignOutAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $context->session->signOut();
        return Response::redirect('/signin');
    }
}
